#include "tools/pack/PngRows.h"

#include "morv/Error.h"
#include "morv/tools/Printable.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace romtool {

namespace {

// Runs step, calls into libpng; false when libpng raised an error. The jump
// lands here, so neither this frame nor step's may hold anything to destroy.
template <typename Step>
bool guarded(png_structp png, const Step& step) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    step();
    return true;
}

// The transformations of libpng's simplified reader to 8-bit RGBA
// (png_image_finish_read with PNG_FORMAT_RGBA), so that a file reads to the
// same pixels either way.
void toRgba(png_structp png, png_infop info) {
    const png_byte colourType = png_get_color_type(png, info);
    png_set_expand(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(png);
    }
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && png_get_valid(png, info, PNG_INFO_tRNS) == 0) {
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_read_update_info(png, info);
}

// The chunks that change the pixels libpng reads: the picture's own, its
// transparency, and the gamma and colour space its conversion to sRGB uses.
// Every other chunk (text, compressed or not, an ICC profile, a suggested
// palette, Exif, any chunk libpng does not know) is skipped as it is read,
// neither inflated nor kept: a PNG costs its header and its pixels.
void skipUnusedChunks(png_structp png) {
    static constexpr png_byte UNUSED[] = {
        'b', 'K', 'G', 'D', 0, 'e', 'X', 'I', 'f', 0, 'h', 'I', 'S', 'T', 0, 'i', 'C', 'C', 'P', 0,
        'i', 'T', 'X', 't', 0, 'o', 'F', 'F', 's', 0, 'p', 'C', 'A', 'L', 0, 'p', 'H', 'Y', 's', 0,
        's', 'B', 'I', 'T', 0, 's', 'C', 'A', 'L', 0, 's', 'P', 'L', 'T', 0, 's', 'T', 'E', 'R', 0,
        't', 'E', 'X', 't', 0, 't', 'I', 'M', 'E', 0, 'z', 'T', 'X', 't', 0,
    };
    // Unknown chunks first (a count of 0), then the known ones listed.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, UNUSED, sizeof UNUSED / 5);
    png_set_chunk_malloc_max(png, PngRows::MAX_CHUNK_BYTES);
    png_set_chunk_cache_max(png, PngRows::MAX_CACHED_CHUNKS);
}

// Reads every row of the file into row, pass by pass without libpng's
// de-interlacing, which merges the passes into the whole picture: each pass
// comes as the smaller picture it is. Hands each row to use; false when
// libpng raised an error.
bool readRows(png_structp png, png_infop info, std::vector<uint8_t>& row,
              const std::function<void(const PngRows::Row&)>& use) {
    const bool adam7 = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
    const int passes = adam7 ? PNG_INTERLACE_ADAM7_PASSES : 1;
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    for (int pass = 0; pass < passes; ++pass) {
        const auto columns = static_cast<int>(adam7 ? PNG_PASS_COLS(width, pass) : width);
        const auto rows = static_cast<int>(adam7 ? PNG_PASS_ROWS(height, pass) : height);
        if (columns == 0 || rows == 0) {
            continue; // libpng skips an empty pass too
        }
        for (int r = 0; r < rows; ++r) {
            png_bytep out = row.data();
            if (!guarded(png, [png, out] { png_read_row(png, out, nullptr); })) {
                return false;
            }
            use({adam7 ? static_cast<int>(PNG_ROW_FROM_PASS_ROW(r, pass)) : r,
                 adam7 ? PNG_PASS_START_COL(pass) : 0, adam7 ? 1 << PNG_PASS_COL_SHIFT(pass) : 1,
                 columns, row.data()});
        }
    }
    return true;
}

} // namespace

void* PngRows::onAllocate(png_structp, png_alloc_size_t size) {
    return ::operator new(size, std::nothrow);
}

void PngRows::onFree(png_structp, png_voidp block) {
    ::operator delete(block);
}

bool PngRows::open(Handles& handles, Source& source) {
    png_structp& png = handles.png;
    png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &source, onError, onWarning, nullptr,
                                   onAllocate, onFree);
    if (png == nullptr || (handles.info = png_create_info_struct(png)) == nullptr) {
        throw std::bad_alloc();
    }
    png_set_read_fn(png, &source, onRead);
    skipUnusedChunks(png);
    png_infop info = handles.info;
    return guarded(png, [png, info] {
        // As the simplified reader does: a benign error is a warning.
        png_set_benign_errors(png, 1);
        png_read_info(png, info);
    });
}

PngRows::PngRows(std::span<const uint8_t> bytes, const std::filesystem::path& file)
    : _file(morv::tools::printable(file.string())) {
    _source.bytes = bytes;
    if (!open(_handles, _source)) {
        fail("not a readable PNG (" + morv::tools::printable(_source.message) + ")");
    }
    png_structp png = _handles.png;
    if (png_get_bit_depth(png, _handles.info) == 16) {
        fail("16-bit PNGs are not supported: save it with 8 bits per channel");
    }
    _width = static_cast<int>(png_get_image_width(png, _handles.info));
    _height = static_cast<int>(png_get_image_height(png, _handles.info));
}

void PngRows::onError(png_structp png, png_const_charp message) {
    auto* source = static_cast<Source*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message);
    png_longjmp(png, 1);
}

void PngRows::onWarning(png_structp, png_const_charp) {}

void PngRows::onRead(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->bytes.size() - source->at) {
        // The simplified reader's words for the same.
        png_error(png, "read beyond end of data");
    }
    std::memcpy(out, source->bytes.data() + source->at, count);
    source->at += count;
}

void PngRows::fail(const std::string& what) const {
    throw morv::Error(_file + ": " + what);
}

void PngRows::read(const std::function<void(const Row&)>& use) {
    png_structp png = _handles.png;
    png_infop info = _handles.info;
    const auto damaged = [this] {
        fail("damaged PNG (" + morv::tools::printable(_source.message) + ")");
    };
    // As the file has it: the conversion makes it RGBA.
    const bool indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    if (!guarded(png, [png, info] { toRgba(png, info); })) {
        damaged();
    }
    if (png_get_channels(png, info) != 4 || png_get_bit_depth(png, info) != 8) {
        fail("damaged PNG (its pixels do not convert to 8-bit RGBA)");
    }
    std::vector<uint8_t> row(png_get_rowbytes(png, info));
    // The end of the image too: the data's last checks and the chunks up to IEND.
    if (!readRows(png, info, row, use) || !guarded(png, [png] { png_read_end(png, nullptr); })) {
        damaged();
    }
    if (indexed) {
        checkPaletteIndexes();
    }
}

void PngRows::checkPaletteIndexes() const {
    // A reader of its own, without the expansion to RGBA, which would have
    // turned an index past the palette into black.
    Source source;
    source.bytes = _source.bytes;
    Handles handles;
    const bool opened = open(handles, source);
    png_structp png = handles.png;
    png_infop info = handles.info;
    if (!opened || !guarded(png, [png, info] {
            png_set_packing(png);
            png_read_update_info(png, info);
        })) {
        fail("damaged PNG (" + morv::tools::printable(source.message) + ")");
    }
    png_colorp palette = nullptr;
    int colours = 0;
    png_get_PLTE(png, info, &palette, &colours);
    std::vector<uint8_t> row(png_get_rowbytes(png, info));
    const bool read = readRows(png, info, row, [&](const Row& r) {
        for (int i = 0; i < r.count; ++i) {
            if (r.rgba[i] >= colours) {
                fail("pixel (" + std::to_string(r.first + i * r.step) + ", " + std::to_string(r.y) +
                     ") has the index " + std::to_string(r.rgba[i]) +
                     ", past the PNG's palette of " + std::to_string(colours) +
                     (colours == 1 ? " colour" : " colours"));
            }
        }
    });
    if (!read) {
        fail("damaged PNG (" + morv::tools::printable(source.message) + ")");
    }
}

} // namespace romtool

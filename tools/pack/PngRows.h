#pragma once

// PngRows: a PNG held in memory, read row by row with libpng's sequential
// reader, each row as 8-bit RGBA converted the way libpng's simplified reader
// converts it (palette and grey expanded, tRNS as alpha, sRGB output), so that
// a picture can be checked or cut out without holding all of it. The rows of
// an interlaced file come pass by pass, each with the columns it fills.
//
// Only the chunks that make its pixels are read: text, ICC profiles and
// chunks libpng does not know are skipped as they come (neither inflated nor
// kept), and libpng's own limits on the chunks it keeps are set low.
//
// libpng leaves an error by longjmp: every call into it is made from a frame
// that holds nothing to destroy, and its errors are raised as morv::Error
// texts that name the file.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include <png.h>

namespace romtool {

class PngRows {
public:
    // Pixels of one row as the file holds them: image row y, the columns
    // first, first + step, ..., count of them.
    struct Row {
        int y;
        int first;
        int step;
        int count;
        const uint8_t* rgba;
    };

    // Reads the header: "<file>: not a readable PNG (<libpng's message>)"
    // when it cannot, "<file>: 16-bit PNGs are not supported: ..." for 16 bits
    // per channel.
    PngRows(std::span<const uint8_t> bytes, const std::filesystem::path& file);
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }

    // libpng's limits (png_set_chunk_malloc_max, png_set_chunk_cache_max):
    // the chunks kept (a palette, its transparency, the gamma) are far smaller.
    static constexpr png_alloc_size_t MAX_CHUNK_BYTES = 64 * 1024;
    static constexpr png_uint_32 MAX_CACHED_CHUNKS = 32;

    // Hands every row of the file to use, in file order, one row held at a
    // time, then reads the file to its end; "<file>: damaged PNG (<libpng's
    // message>)" where the data fails. A palette index past the palette is
    // "<file>: pixel (x, y) has the index I, past the PNG's palette of N
    // colours", raised once every row has been handed over: libpng (as built
    // here) does not check the indices of rows it expands, so they are read a
    // second time, unexpanded. Rows handed over before an error are not to
    // be kept. Once per reader.
    void read(const std::function<void(const Row&)>& use);

private:
    // What libpng's callbacks reach: the bytes and the last error's text.
    struct Source {
        std::span<const uint8_t> bytes;
        size_t at = 0;
        char message[256] = "";
    };
    // libpng's state, freed however the reader ends, its constructor too.
    struct Handles {
        png_structp png = nullptr;
        png_infop info = nullptr;
        ~Handles() { png_destroy_read_struct(&png, &info, nullptr); }
    };

    // libpng's memory from operator new, as the rest of the process's: one
    // heap to run out of and to meter.
    static void* onAllocate(png_structp png, png_alloc_size_t size);
    static void onFree(png_structp png, png_voidp block);
    static void onError(png_structp png, png_const_charp message);
    static void onWarning(png_structp png, png_const_charp message);
    static void onRead(png_structp png, png_bytep out, size_t count);
    // Creates handles over source and reads the file's header; false when
    // libpng raised an error, its text in source.
    static bool open(Handles& handles, Source& source);
    void checkPaletteIndexes() const;
    [[noreturn]] void fail(const std::string& what) const;

    std::string _file;
    Source _source;
    Handles _handles;
    int _width = 0;
    int _height = 0;
};

} // namespace romtool

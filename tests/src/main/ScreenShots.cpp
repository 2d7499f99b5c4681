// Screenshots of the X display's root window (DISPLAY), all of it, as a
// person would see the screen. One connection takes them all, through shared
// memory where the server offers it, and each is written as a PNG straight
// from the server's pixels at zlib's fastest level: on a loaded machine a
// shot then takes a fraction of a short screen's time (ImageMagick's import
// took most of a second per shot there).
//
//   screen_shots SHOT.png
//       One screenshot.
//   screen_shots PREFIX SECONDS
//       Screenshots back to back for SECONDS: each that differs from the one
//       before is written as PREFIX-1.png, PREFIX-2.png, ... and, once whole,
//       its name and the milliseconds from the start to its taking are
//       printed as a line on standard output. Ends early once standard
//       output is closed: whoever read the lines has seen what it waited for.
//
// Exit code 0; 1 when a file cannot be written; 2 for bad arguments or when
// no display answers.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <png.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <chrono>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The X server refused the shared memory (one in another IPC namespace).
bool shmRefused = false;

int noteShmError(Display*, XErrorEvent*) {
    shmRefused = true;
    return 0;
}

// A colour channel of an X pixel under its mask, widened to 8 bits.
std::uint32_t channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const auto value = static_cast<std::uint32_t>((pixel & mask) >> shift);
    return bits >= 8 ? value >> (bits - 8) : value * 255 / ((1u << bits) - 1);
}

// Takes pictures of the root window into one XImage, again and again.
class Camera {
public:
    explicit Camera(Display* display)
        : display_(display), root_(DefaultRootWindow(display)),
          width_(DisplayWidth(display, DefaultScreen(display))),
          height_(DisplayHeight(display, DefaultScreen(display))) {
        if (XShmQueryExtension(display) == False) {
            return;
        }
        const int screen = DefaultScreen(display);
        XImage* image = XShmCreateImage(
            display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
            nullptr, &shm_, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
        if (image == nullptr) {
            return;
        }
        shm_.shmid = shmget(IPC_PRIVATE,
                            static_cast<std::size_t>(image->bytes_per_line) *
                                static_cast<std::size_t>(image->height),
                            IPC_CREAT | 0600);
        if (shm_.shmid < 0) {
            XDestroyImage(image);
            return;
        }
        void* memory = shmat(shm_.shmid, nullptr, 0);
        // Freed once both sides let go, even if this process is killed.
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        if (memory == reinterpret_cast<void*>(-1)) {
            XDestroyImage(image);
            return;
        }
        shm_.shmaddr = image->data = static_cast<char*>(memory);
        shm_.readOnly = False;
        XErrorHandler previous = XSetErrorHandler(noteShmError);
        XShmAttach(display, &shm_);
        XSync(display, False);
        XSetErrorHandler(previous);
        if (shmRefused) {
            shmdt(memory);
            image->data = nullptr;
            XDestroyImage(image);
            return;
        }
        image_ = image;
    }

    ~Camera() {
        if (image_ != nullptr && shm_.shmaddr != nullptr) {
            XShmDetach(display_, &shm_);
            XSync(display_, False);
            shmdt(shm_.shmaddr);
            image_->data = nullptr;
        }
        if (image_ != nullptr) {
            XDestroyImage(image_);
        }
    }

    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // The root window's picture now, or null when the server gave none.
    const XImage* take() {
        if (image_ != nullptr && shm_.shmaddr != nullptr) {
            return XShmGetImage(display_, root_, image_, 0, 0, AllPlanes) != False ? image_
                                                                                   : nullptr;
        }
        if (image_ != nullptr) {
            XDestroyImage(image_);
        }
        image_ = XGetImage(display_, root_, 0, 0, static_cast<unsigned>(width_),
                           static_cast<unsigned>(height_), AllPlanes, ZPixmap);
        return image_;
    }

private:
    Display* display_;
    Window root_;
    int width_;
    int height_;
    XShmSegmentInfo shm_{};
    XImage* image_ = nullptr;
};

// Xvfb's layout at depth 24: 32 bits a pixel, 0x00RRGGBB least significant
// byte first, which libpng reads as BGR and a filler byte.
bool bgrx(const XImage& image) {
    return image.bits_per_pixel == 32 && image.red_mask == 0xFF0000 && image.green_mask == 0xFF00 &&
           image.blue_mask == 0xFF && image.byte_order == LSBFirst;
}

// Writes the picture as an 8-bit RGB PNG; false, with the reason on standard
// error, when it cannot.
bool write(const XImage& image, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "screen_shots: cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Rows of another layout are made BGRX first, one at a time.
    std::vector<png_byte> row(bgrx(image) ? 0 : static_cast<std::size_t>(image.width) * 4);
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::fprintf(stderr, "screen_shots: cannot write %s\n", path.c_str());
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < image.height; ++y) {
        const char* source = image.data + static_cast<std::ptrdiff_t>(y) * image.bytes_per_line;
        if (row.empty()) {
            png_write_row(png, reinterpret_cast<png_const_bytep>(source));
            continue;
        }
        for (int x = 0; x < image.width; ++x) {
            // XGetPixel does not change the image; it merely takes it unconst.
            const unsigned long pixel = XGetPixel(const_cast<XImage*>(&image), x, y);
            png_byte* bytes = row.data() + static_cast<std::ptrdiff_t>(x) * 4;
            bytes[0] = static_cast<png_byte>(channel(pixel, image.blue_mask));
            bytes[1] = static_cast<png_byte>(channel(pixel, image.green_mask));
            bytes[2] = static_cast<png_byte>(channel(pixel, image.red_mask));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) {
        std::fprintf(stderr, "screen_shots: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The reader of standard output has closed its end (a pipe's only).
bool readerGone() {
    pollfd out{1, 0, 0};
    return poll(&out, 1, 0) == 1 && (out.revents & (POLLERR | POLLHUP)) != 0;
}

int series(Camera& camera, const std::string& prefix, double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<char> last;
    int count = 0;
    while (Clock::now() < end && !readerGone()) {
        const XImage* picture = camera.take();
        const auto taken =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (picture == nullptr) {
            std::fprintf(stderr, "screen_shots: the display gave no picture\n");
            return 2;
        }
        const auto size = static_cast<std::size_t>(picture->bytes_per_line) *
                          static_cast<std::size_t>(picture->height);
        if (last.size() == size && std::memcmp(last.data(), picture->data, size) == 0) {
            continue;
        }
        last.assign(picture->data, picture->data + size);
        const std::string path = prefix + "-" + std::to_string(++count) + ".png";
        if (!write(*picture, path)) {
            return 1;
        }
        // A closed output is a reader that has what it needs.
        if (std::printf("%s %lld\n", path.c_str(), static_cast<long long>(taken)) < 0 ||
            std::fflush(stdout) != 0) {
            break;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s SHOT.png | %s PREFIX SECONDS\n", argv[0], argv[0]);
        return 2;
    }
    char* rest = nullptr;
    const double seconds = argc == 3 ? std::strtod(argv[2], &rest) : 0;
    if (argc == 3 && (rest == argv[2] || *rest != '\0' || !(seconds >= 0))) {
        std::fprintf(stderr, "screen_shots: not a number of seconds: %s\n", argv[2]);
        return 2;
    }
    // Writing to a reader that has gone fails instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "screen_shots: cannot open the display \"%s\"\n",
                     XDisplayName(nullptr));
        return 2;
    }
    int code = 0;
    {
        Camera camera(display);
        if (argc == 3) {
            code = series(camera, argv[1], seconds);
        } else if (const XImage* picture = camera.take(); picture == nullptr) {
            std::fprintf(stderr, "screen_shots: the display gave no picture\n");
            code = 2;
        } else if (!write(*picture, argv[1])) {
            code = 1;
        }
    }
    XCloseDisplay(display);
    return code;
}

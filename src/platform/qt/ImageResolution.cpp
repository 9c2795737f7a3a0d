#include "platform/qt/ImageResolution.h"

#include <png.h>

#include <unistd.h>

#include <csetjmp>
#include <cmath>
#include <cstdio>
// libjpeg's header needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace vantry {

namespace {

constexpr double kInchesPerMetre = 0.0254;
constexpr double kCentimetresPerInch = 2.54;

std::optional<ImageResolution> resolution(double x, double y) {
    const int across = static_cast<int>(std::lround(x));
    const int down = static_cast<int>(std::lround(y));
    if (across < 1 || down < 1) return std::nullopt;
    return ImageResolution{across, down};
}

// libpng and libjpeg leave a failed read by longjmp: the readers below keep
// no C++ object alive across the jump, and say nothing on stderr.
void pngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarned(png_structp, png_const_charp) {}

struct PhysChunk {
    png_uint_32 x = 0;
    png_uint_32 y = 0;
    int unit = PNG_RESOLUTION_UNKNOWN;
};

// 1 with a pHYs chunk, 0 without one, -1 when the header could not be read.
int readPhys(png_structp png, png_infop info, FILE* stream, PhysChunk* chunk) {
    if (setjmp(png_jmpbuf(png))) return -1;
    png_init_io(png, stream);
    png_read_info(png, info);
    return png_get_pHYs(png, info, &chunk->x, &chunk->y, &chunk->unit) ? 1 : 0;
}

std::optional<ImageResolution> pngResolution(FILE* stream) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarned);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    PhysChunk chunk;
    const int read = info ? readPhys(png, info, stream, &chunk) : -1;
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (read != 1 || chunk.unit != PNG_RESOLUTION_METER) return std::nullopt;
    return resolution(chunk.x * kInchesPerMetre, chunk.y * kInchesPerMetre);
}

struct QuietJpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<QuietJpegErrors*>(info->err)->jump, 1); }
void jpegMessage(j_common_ptr) {}

struct Density {
    int unit = 0;  // 1 dots per inch, 2 dots per centimetre, 0 an aspect ratio only
    int x = 0;
    int y = 0;
};

// 1 with a JFIF marker, 0 without one, -1 when the header could not be read.
int readDensity(jpeg_decompress_struct* info, QuietJpegErrors* errors, FILE* stream, Density* density) {
    if (setjmp(errors->jump)) return -1;
    jpeg_create_decompress(info);
    jpeg_stdio_src(info, stream);
    jpeg_read_header(info, TRUE);
    if (!info->saw_JFIF_marker) return 0;
    density->unit = info->density_unit;
    density->x = info->X_density;
    density->y = info->Y_density;
    return 1;
}

std::optional<ImageResolution> jpegResolution(FILE* stream) {
    jpeg_decompress_struct info{};
    QuietJpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.output_message = jpegMessage;
    Density density;
    const int read = readDensity(&info, &errors, stream, &density);
    jpeg_destroy_decompress(&info);
    if (read != 1) return std::nullopt;
    if (density.unit == 1) return resolution(density.x, density.y);
    if (density.unit == 2) return resolution(density.x * kCentimetresPerInch, density.y * kCentimetresPerInch);
    return std::nullopt;
}

}  // namespace

std::optional<ImageResolution> headerResolution(int fd, std::string_view format) {
    const bool png = format == "png";
    const bool jpeg = format == "jpeg" || format == "jpg";
    if (!png && !jpeg) return std::nullopt;
    const int own = ::dup(fd);
    if (own < 0) return std::nullopt;
    FILE* stream = ::fdopen(own, "rb");
    if (!stream) {
        ::close(own);
        return std::nullopt;
    }
    std::optional<ImageResolution> found;
    if (std::fseek(stream, 0, SEEK_SET) == 0) found = png ? pngResolution(stream) : jpegResolution(stream);
    std::fclose(stream);
    return found;
}

}  // namespace vantry

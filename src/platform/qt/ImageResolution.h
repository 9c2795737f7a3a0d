#pragma once

#include <optional>
#include <string_view>

namespace vantry {

// Dots per inch, across and down.
struct ImageResolution {
    int x = 0;
    int y = 0;
    friend bool operator==(const ImageResolution&, const ImageResolution&) = default;
};

// The resolution an image file's header records, read without decoding a
// pixel: a PNG's pHYs chunk (libpng, up to the first image data) and a
// JPEG's JFIF density (libjpeg's header read), by `format` as the image
// reader names it ("png", "jpeg"). Nothing for other formats, for a header
// that gives no physical unit, or for one that cannot be read. Reads `fd`
// from its start; the descriptor stays open and its owner's.
std::optional<ImageResolution> headerResolution(int fd, std::string_view format);

}  // namespace vantry

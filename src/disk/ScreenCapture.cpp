#include "disk/ScreenCapture.h"

#include "base/PathText.h"
#include "platform/FileTypes.h"

#include <array>
#include <chrono>

namespace vantry {

namespace {

// The recording formats macOS saves in; Linux desktops record into formats
// the type registry calls video, which count as movies too.
bool isMovieFile(const std::string& path, const FileTypes& types) {
    static constexpr std::array<std::string_view, 3> kMovieExtensions{"mov", "mp4", "m4v"};
    const std::string extension = lowercased(pathExtension(path));
    for (auto movie : kMovieExtensions) {
        if (extension == movie) return true;
    }
    auto type = types.typeForExtension(extension);
    return type && type->identifier.starts_with("video/");
}

}  // namespace

bool ScreenCapture::hasCaptureName(std::string_view name) {
    return name.starts_with("Screenshot from ") || name.starts_with("Screencast from ") ||
           name.starts_with("Screenshot_");
}

bool ScreenCapture::isScreenCapture(const std::string& path, const FileTypes& types) {
    if (!hasCaptureName(lastPathComponent(path))) return false;
    auto type = types.typeForExtension(lowercased(pathExtension(path)));
    if (!type) return false;
    return type->identifier.starts_with("video/") || types.conforms(type->identifier, FileTypes::Family::image);
}

std::optional<ScreenCapture> ScreenCapture::make(const FileCandidate& candidate, const FileTypes& types) {
    if (!isScreenCapture(candidate.path, types)) return std::nullopt;
    ScreenCapture capture;
    capture.candidate = candidate;
    capture.isMovie = isMovieFile(candidate.path, types);
    if (!capture.isMovie) {
        if (auto header = types.imageHeader(candidate.path)) {
            if (header->pixelWidth && header->pixelHeight && *header->pixelWidth > 0 && *header->pixelHeight > 0) {
                capture.aspect = static_cast<double>(*header->pixelHeight) / static_cast<double>(*header->pixelWidth);
            }
        }
    }
    return capture;
}

std::vector<ScreenCapture> ScreenCapture::neverOpened(const std::vector<ScreenCapture>& captures) {
    using namespace std::chrono_literals;
    std::vector<ScreenCapture> kept;
    for (const auto& capture : captures) {
        const auto& file = capture.candidate;
        bool unopened = file.lastOpened.kind() == LastOpened::Kind::never;
        if (auto opened = file.lastOpened.date(); opened && file.created) unopened = *opened - *file.created < 60s;
        if (unopened) kept.push_back(capture);
    }
    return kept;
}

}  // namespace vantry

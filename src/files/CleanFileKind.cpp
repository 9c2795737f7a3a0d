#include "files/CleanFileKind.h"

#include "base/PathText.h"
#include "base/TextCase.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vantry {

namespace {

using Extensions = std::vector<std::string_view>;

// Filled in this kind order; a later kind would win an extension, though no
// extension is listed twice.
const std::unordered_map<std::string_view, CleanFileKind>& extensionTable() {
    static const std::unordered_map<std::string_view, CleanFileKind> table = [] {
        const std::pair<CleanFileKind, Extensions> kinds[] = {
            {CleanFileKind::video,
             {"mp4", "mov", "m4v", "avi", "mkv", "webm", "mpg", "mpeg", "wmv", "flv", "m2ts", "mts", "prproj",
              "fcpbundle", "imovielibrary", "dvdmedia"}},
            {CleanFileKind::photo,
             {"jpg", "jpeg", "png", "gif", "tiff", "tif", "bmp", "heic", "heif", "webp", "raw", "cr2", "cr3", "nef",
              "arw", "dng", "orf", "rw2", "photoslibrary"}},
            {CleanFileKind::audio,
             {"mp3", "wav", "aif", "aiff", "m4a", "flac", "aac", "ogg", "wma", "logicx", "band", "als", "aup3"}},
            {CleanFileKind::installer, {"dmg", "pkg", "mpkg", "iso", "app"}},
            {CleanFileKind::archive,
             {"zip", "rar", "7z", "tar", "gz", "tgz", "bz2", "xz", "zst", "sit", "sitx", "jar"}},
            {CleanFileKind::document,
             {"pdf", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "pages", "numbers", "key", "txt", "rtf", "rtfd",
              "epub", "csv", "md"}},
            {CleanFileKind::design,
             {"psd",   "psb",   "ai",  "eps", "indd", "sketch", "fig", "xd",  "afdesign", "afphoto",
              "afpub", "blend", "c4d", "obj", "fbx",  "usdz",   "svg", "otf", "ttf",      "ttc"}},
        };
        std::unordered_map<std::string_view, CleanFileKind> result;
        for (const auto& [kind, extensions] : kinds) {
            for (auto extension : extensions) result[extension] = kind;
        }
        return result;
    }();
    return table;
}

}  // namespace

CleanFileKind cleanFileKindOfName(std::string_view name) {
    const std::string extension = lowercased(pathExtension(name));
    if (extension.empty()) return CleanFileKind::other;
    auto found = extensionTable().find(extension);
    return found == extensionTable().end() ? CleanFileKind::other : found->second;
}

CleanFileKind cleanFileKindOfPath(std::string_view path) { return cleanFileKindOfName(lastPathComponent(path)); }

const std::array<CleanFileKind, 8>& cleanFileKindReviewOrder() {
    using enum CleanFileKind;
    static constexpr std::array<CleanFileKind, 8> order{video, installer, archive,  design,
                                                        photo, audio,     document, other};
    return order;
}

}  // namespace vantry

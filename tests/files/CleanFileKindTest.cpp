#include "files/CleanFileKind.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace vantry {
namespace cleanFileKindTest {
namespace {

TEST(CleanFileKindTest, EveryListedExtensionHasItsKindInAnyCase) {
    const std::vector<std::pair<CleanFileKind, std::vector<std::string>>> table = {
        {CleanFileKind::video,
         {"mp4", "mov", "m4v", "avi", "mkv", "webm", "mpg", "mpeg", "wmv", "flv", "m2ts", "mts", "prproj", "fcpbundle",
          "imovielibrary", "dvdmedia"}},
        {CleanFileKind::photo,
         {"jpg", "jpeg", "png", "gif", "tiff", "tif", "bmp", "heic", "heif", "webp", "raw", "cr2", "cr3", "nef", "arw",
          "dng", "orf", "rw2", "photoslibrary"}},
        {CleanFileKind::audio,
         {"mp3", "wav", "aif", "aiff", "m4a", "flac", "aac", "ogg", "wma", "logicx", "band", "als", "aup3"}},
        {CleanFileKind::installer, {"dmg", "pkg", "mpkg", "iso", "app"}},
        {CleanFileKind::archive, {"zip", "rar", "7z", "tar", "gz", "tgz", "bz2", "xz", "zst", "sit", "sitx", "jar"}},
        {CleanFileKind::document,
         {"pdf", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "pages", "numbers", "key", "txt", "rtf", "rtfd", "epub",
          "csv", "md"}},
        {CleanFileKind::design, {"psd",   "psb",   "ai",  "eps", "indd", "sketch", "fig", "xd",  "afdesign", "afphoto",
                                 "afpub", "blend", "c4d", "obj", "fbx",  "usdz",   "svg", "otf", "ttf",      "ttc"}},
    };
    std::set<std::string> distinct;
    std::size_t listed = 0;
    for (const auto& [kind, extensions] : table) {
        for (const auto& extension : extensions) {
            ++listed;
            distinct.insert(extension);
            std::string upper = extension;
            for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_EQ(cleanFileKindOfName("file." + extension), kind) << extension;
            EXPECT_EQ(cleanFileKindOfName("File." + upper), kind) << upper;
        }
    }
    EXPECT_EQ(listed, 101u);
    EXPECT_EQ(distinct.size(), 101u);
}

TEST(CleanFileKindTest, NamesAndPaths) {
    const std::pair<const char*, CleanFileKind> cases[] = {
        {"Holiday.MOV", CleanFileKind::video},
        {"holiday.mov", CleanFileKind::video},
        {"Report.PDF", CleanFileKind::document},
        {"backup.tar.gz", CleanFileKind::archive},
        {"archive.zip.download", CleanFileKind::other},
        {"README", CleanFileKind::other},
        {"notes.", CleanFileKind::other},
        {"Photos Library.photoslibrary", CleanFileKind::photo},
        {"Calculator.app", CleanFileKind::installer},
        {"thing.xyz", CleanFileKind::other},
        {"", CleanFileKind::other},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(cleanFileKindOfName(name), kind) << name;

    EXPECT_EQ(cleanFileKindOfPath("/Users/a/Movies/clip.mkv"), CleanFileKind::video);
    EXPECT_EQ(cleanFileKindOfPath("/Users/a/Music/Song.logicx/"), CleanFileKind::audio);
    // Only the last component counts: a dot in a folder name is no extension.
    EXPECT_EQ(cleanFileKindOfPath("/Users/a/backup.zip/notes"), CleanFileKind::other);
}

TEST(CleanFileKindTest, OrdersAndJson) {
    using enum CleanFileKind;
    EXPECT_EQ(cleanFileKindReviewOrder(),
              (std::array{video, installer, archive, design, photo, audio, document, other}));
    EXPECT_EQ(allCases<CleanFileKind>(),
              (std::array{video, photo, audio, installer, archive, document, design, other}));
    for (auto kind : allCases<CleanFileKind>()) {
        EXPECT_EQ(nlohmann::json(kind).get<std::string>(), rawValue(kind));
        EXPECT_EQ(nlohmann::json(kind).get<CleanFileKind>(), kind);
    }
    EXPECT_THROW((void)nlohmann::json("Video").get<CleanFileKind>(), nlohmann::json::exception);
}

}  // namespace
}  // namespace cleanFileKindTest
}  // namespace vantry

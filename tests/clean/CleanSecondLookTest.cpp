// A second Clean look over a home where nothing changed offers what the
// first offered, with the same sizes, and neither look changes what it read:
// every file's and folder's times and every folder's listing are as they
// were (decision 36), so a rule that reads a time cannot answer otherwise
// the second time.
#include "files/FileUse.h"
#include "platform/Places.h"
#include "support/CleanFleetRun.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantry {
namespace cleanSecondLookTest {
namespace {

using namespace std::chrono;

void dated(const std::string& path, seconds ago) {
    const auto when = system_clock::now() - ago;
    const timespec times[2] = {{system_clock::to_time_t(when), 0}, {system_clock::to_time_t(when), 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// What the home holds as lstat and the folders' listings tell it.
struct Entry {
    timespec accessed{}, modified{}, changed{};
    off_t size = 0;
    std::set<std::string> listing;
    bool operator==(const Entry& other) const {
        auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
        return same(accessed, other.accessed) && same(modified, other.modified) && same(changed, other.changed) &&
               size == other.size && listing == other.listing;
    }
};

// Read without moving a folder's access time (O_NOATIME), as the look must.
std::set<std::string> listed(const std::string& path) {
    std::set<std::string> names;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOATIME | O_CLOEXEC);
    if (descriptor < 0) return names;
    DIR* folder = ::fdopendir(descriptor);
    if (!folder) {
        ::close(descriptor);
        return names;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.insert(name);
    }
    ::closedir(folder);
    return names;
}

void survey(const std::string& path, std::map<std::string, Entry>& entries) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return;
    Entry entry{info.st_atim, info.st_mtim, info.st_ctim, info.st_size, {}};
    if (S_ISDIR(info.st_mode)) entry.listing = listed(path);
    entries[path] = entry;
    for (const auto& name : entry.listing) survey(path + "/" + name, entries);
}

std::map<std::string, Entry> survey(const std::string& home) {
    std::map<std::string, Entry> entries;
    survey(home, entries);
    return entries;
}

std::vector<CleanFinding> sorted(std::vector<CleanFinding> findings) {
    std::sort(findings.begin(), findings.end(),
              [](const CleanFinding& a, const CleanFinding& b) { return a.id() < b.id(); });
    return findings;
}

TEST(CleanSecondLook, OffersTheSameFindingsWithTheSameSizesAndChangesNothingItRead) {
    test::TempFolder folder;
    const std::string home = folder.mkdir("homes/ada");
    auto places = std::make_shared<const Places>(
        Places::Sources{home, folder.mkdir("root"), folder.mkdir("mounts"), "", "", "", "", ::getuid()});
    // Access times are measured on this home's disk, as on a strictatime mount.
    FileUse::setAccessTimeProbeForTesting([](const std::string&) { return std::optional<bool>(true); });

    const std::vector<std::pair<std::string, std::size_t>> files{
        {".cache/org.example.Notes/thumbs/a1.png", 6'000},
        {".cache/pip/http/0/2/entry", 20'000},
        {".cache/thumbnails/normal/5f1c.png", 9'000},
        {".cache/mozilla/firefox/q7x2k1ab.default-release/cache2/entries/5F1C0A", 32'000},
        {".config/google-chrome/Default/Cache/Cache_Data/data_1", 40'000},
        {".npm/_cacache/content-v2/sha512/ab/cd", 12'000},
        {".local/state/org.example.Notes/log/notes.log", 15'000},
        {".local/share/Trash/files/old-notes.txt", 3'000},
        {"Downloads/setup-tool.deb", 2'500'000},
        {"Downloads/film.mkv.part", 700'000},
        {"Documents/Archive.2019/photos.tar", 10'500'000},
        {"Documents/Archive.2019/old/notes.txt", 400},
        {"Documents/report.txt", 4'000},
        {"Projects/site/node_modules/left-pad/index.js", 30'000},
        {"Projects/site/package.json", 60},
    };
    for (const auto& [relative, bytes] : files) folder.write("homes/ada/" + relative, std::string(bytes, 'x'));
    folder.write("homes/ada/.local/share/Trash/info/old-notes.txt.trashinfo",
                 "[Trash Info]\nPath=" + home + "/Documents/old-notes.txt\nDeletionDate=2024-11-02T09:14:05\n");
    // A copy of the installer under another name: one file, two names.
    ASSERT_EQ(::link((home + "/Downloads/setup-tool.deb").c_str(), (home + "/Documents/tool-copy.deb").c_str()), 0);
    ::symlink((home + "/Documents/report.txt").c_str(), (home + "/Downloads/report-link.txt").c_str());
    // Everything last written and read long ago, deepest first, so no folder's
    // times move as its children are dated.
    std::vector<std::string> every;
    for (const auto& [path, entry] : survey(home)) every.push_back(path);
    std::sort(every.begin(), every.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const auto& path : every) dated(path, days(800));
    const auto before = survey(home);

    const auto first = test::scanStandardFleet(home, places);
    const auto afterFirst = survey(home);
    const auto second = test::scanStandardFleet(home, places);
    const auto afterSecond = survey(home);
    FileUse::setAccessTimeProbeForTesting({});

    // The look finds things of several kinds, or the comparison says little.
    std::set<CleanTarget> kinds;
    for (const auto& finding : first.findings) kinds.insert(finding.target);
    EXPECT_GE(kinds.size(), 5u) << "the fixture home should give findings of many kinds";
    EXPECT_TRUE(std::any_of(first.findings.begin(), first.findings.end(), [&](const CleanFinding& finding) {
        return finding.target == CleanTarget::largeOldFiles && finding.path == home + "/Documents/Archive.2019";
    })) << "the old archive, read by its times, is among the first look's findings";

    EXPECT_EQ(sorted(second.findings), sorted(first.findings)) << "the second look offers otherwise";
    EXPECT_EQ(second.totalBytes(), first.totalBytes());
    for (const auto& [path, entry] : before) {
        const auto once = afterFirst.find(path);
        ASSERT_NE(once, afterFirst.end()) << path << " went with the first look";
        EXPECT_TRUE(once->second == entry) << "the first look changed " << path;
        const auto twice = afterSecond.find(path);
        ASSERT_NE(twice, afterSecond.end()) << path << " went with the second look";
        EXPECT_TRUE(twice->second == entry) << "the second look changed " << path;
    }
    EXPECT_EQ(afterSecond.size(), before.size()) << "a look left something new in the home";
}

}  // namespace
}  // namespace cleanSecondLookTest
}  // namespace vantry

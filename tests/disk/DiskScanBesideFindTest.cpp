// A disk scan over a random tree, set beside what `find` lists of the same
// tree: every regular file with blocks on disk is one item of its size, each
// category totals its files, and the installers and archives of Downloads
// are judged by their names. The browse lenses are set beside the triage of
// a plain walk of the same folders.
#include "DiskScanFixture.h"

#include "disk/DiskScanner.h"
#include "files/FileFacts.h"
#include "files/FileInventory.h"
#include "files/InventoryTriage.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace vantry {
namespace diskScanBesideFindTest {
namespace {

using C = DiskCategoryID;

const Date kNow = Date(std::chrono::seconds(1'800'000'000));
constexpr auto kQuietAge = std::chrono::seconds(90 * 86'400);
constexpr auto kYear = std::chrono::seconds(31'536'000);

// The names the tree is made of, and what each is to a scan.
enum class Kind { plain, archive, installer, installedInstaller };
struct NameShape {
    const char* stem;
    const char* extension;
    Kind kind;
};
constexpr std::array kNames{
    NameShape{"notes", ".txt", Kind::plain},
    NameShape{"blob", ".bin", Kind::plain},
    NameShape{"README", "", Kind::plain},
    NameShape{"photos", ".zip", Kind::archive},
    NameShape{"backup", ".tar.gz", Kind::archive},
    NameShape{"Nimbus-installer-", ".pkg", Kind::installer},
    NameShape{"Orbit Setup arm64 2.", ".dmg", Kind::installedInstaller},
};

struct Expected {
    std::int64_t bytes = 0;
    Kind kind = Kind::plain;
    C category = C::other;
};

// Writes a random tree below `root`: folders up to four deep, files of
// random sizes (some empty), links to files and folders, a quarter written
// long ago. Returns the kind of every file it wrote, by path.
std::map<std::string, Kind> writeRandomTree(const std::string& root, unsigned seed) {
    std::mt19937 random(seed);
    std::map<std::string, Kind> written;
    std::vector<std::string> folders{root};
    std::filesystem::create_directories(root);
    for (int made = 0; made < 24; ++made) {
        const std::string parent = folders[random() % folders.size()];
        if (std::count(parent.begin() + static_cast<long>(root.size()), parent.end(), '/') >= 4) continue;
        const std::string folder = parent + "/f" + std::to_string(made);
        std::filesystem::create_directory(folder);
        folders.push_back(folder);
    }
    for (int file = 0; file < 400; ++file) {
        const NameShape& shape = kNames[random() % kNames.size()];
        const std::string path = folders[random() % folders.size()] + "/" + shape.stem + std::to_string(file) +
                                 shape.extension;
        const std::size_t size = random() % 7 == 0 ? 0 : 1 + random() % 20'000;
        std::FILE* out = std::fopen(path.c_str(), "w");
        if (!out) continue;
        const std::string contents(size, static_cast<char>('a' + file % 26));
        std::fwrite(contents.data(), 1, contents.size(), out);
        std::fclose(out);
        written[path] = shape.kind;
        if (random() % 4 == 0) {
            // Written long ago; opened since, or (as often) not.
            auto daysAgo = [](int days) {
                return static_cast<time_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                               (kNow - std::chrono::hours(24 * days)).time_since_epoch())
                                               .count());
            };
            const time_t written = daysAgo(900);
            const time_t opened = random() % 2 == 0 ? written : daysAgo(100 + static_cast<int>(random() % 700));
            timespec times[2] = {{opened, 0}, {written, 0}};
            ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        }
        if (random() % 17 == 0) ::symlink(path.c_str(), (path + ".link").c_str());
    }
    ::symlink(folders.back().c_str(), (root + "/linked-folder").c_str());
    return written;
}

// Every regular file of at least one block below `root`, as `find` lists it.
std::map<std::string, std::int64_t> foundFiles(const std::string& root) {
    const std::string command = "find '" + root + "' -type f -printf '%b\\t%p\\n'";
    std::map<std::string, std::int64_t> files;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return files;
    char line[8192];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        const auto tab = text.find('\t');
        const std::int64_t blocks = std::stoll(text.substr(0, tab));
        if (blocks > 0) files[text.substr(tab + 1)] = blocks * 512;
    }
    ::pclose(pipe);
    return files;
}

std::set<std::string> foundPaths(const auto& files) {
    std::set<std::string> paths;
    for (const auto& file : files) paths.insert(file.candidate.path);
    return paths;
}

struct VolumeCase {
    const char* label;
    bool startup;  // the home's places (with a capture folder) rather than another disk's
};

class DiskScanBesideFindTest : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(DiskScanBesideFindTest, ItemsAndTalliesAreWhatFindLists) {
    const VolumeCase& c = GetParam();
    test::DiskScanFixture fixture;
    test::TempFolder mount;
    const std::string base = c.startup ? fixture.home.path() : mount.path();
    const std::string downloads = base + "/Downloads";
    const std::string documents = base + "/Documents";
    std::map<std::string, Kind> written = writeRandomTree(downloads, 7);
    written.merge(writeRandomTree(documents, 11));
    if (c.startup) test::DiskScanFixture::writeImage(fixture.home / "Pictures/Screenshots/Screenshot_1.png", 8, 8);
    fixture.evidence.installedProductNames = {"orbit"};
    const DiskVolume volume = c.startup ? test::DiskScanFixture::startupVolume() : fixture.externalVolume(base);

    DiskScanner scanner(fixture.environment());
    const DiskScanSnapshot snapshot = scanner.scan(volume, kNow, std::nullopt, {}, kQuietAge, kYear);

    // Items: exactly find's files, each once, of find's size and its category.
    std::map<std::string, Expected> expected;
    for (const auto& root : {downloads, documents}) {
        for (const auto& [path, bytes] : foundFiles(root)) {
            const Kind kind = written.at(path);
            const C category = kind != Kind::plain ? C::archives : root == downloads ? C::downloads : C::documents;
            expected[path] = {bytes, kind, category};
        }
    }
    ASSERT_GT(expected.size(), 300u);
    std::map<C, DiskCategoryTotals> totals;
    std::set<std::string> needsYou;
    std::set<std::string> alreadyInstalled;
    for (const auto& [path, file] : expected) {
        totals[file.category].totalBytes += file.bytes;
        totals[file.category].fileCount += 1;
        if (!path.starts_with(downloads + "/")) continue;
        if (file.kind == Kind::installedInstaller) {
            alreadyInstalled.insert(path);
            totals[file.category].safeBytes += file.bytes;
        } else if (file.kind != Kind::plain) {
            needsYou.insert(path);
        }
    }
    std::map<std::string, std::pair<std::int64_t, C>> listed;
    for (const auto& file : *snapshot.everything) {
        if (!file.path.starts_with(downloads + "/") && !file.path.starts_with(documents + "/")) continue;
        EXPECT_TRUE(listed.emplace(file.path, std::pair{file.bytes, file.category}).second) << "twice: " << file.path;
    }
    ASSERT_EQ(listed.size(), expected.size());
    for (const auto& [path, file] : expected) {
        const auto found = listed.find(path);
        ASSERT_NE(found, listed.end()) << path;
        EXPECT_EQ(found->second.first, file.bytes) << path;
        EXPECT_EQ(found->second.second, file.category) << path;
    }

    // Tallies: each category's files, bytes and safe bytes.
    for (const C category : {C::downloads, C::documents, C::archives}) {
        const auto ledger = snapshot.ledger.totals(category);
        ASSERT_TRUE(ledger.has_value()) << rawValue(category);
        EXPECT_EQ(ledger->totalBytes, totals[category].totalBytes) << rawValue(category);
        EXPECT_EQ(ledger->fileCount, totals[category].fileCount) << rawValue(category);
        EXPECT_EQ(ledger->safeBytes, totals[category].safeBytes) << rawValue(category);
    }
    EXPECT_EQ(foundPaths(*snapshot.needsYou), needsYou);
    EXPECT_EQ(foundPaths(*snapshot.safe), alreadyInstalled);
    for (const auto& file : *snapshot.safe) EXPECT_EQ(file.evidence, EvidenceKind::alreadyInstalled);

    // The browse lenses: what the triage of a plain walk of both folders finds.
    BrowseLensTotals never{BrowseLens::neverOpened, 0, 0};
    BrowseLensTotals stale{BrowseLens::overAYearAgo, 0, 0};
    std::vector<std::string> walked{downloads, documents};
    if (c.startup) walked.push_back(fixture.home / "Pictures/Screenshots");
    for (const auto& root : walked) {
        const auto walk = FileInventory::files(root, C::documents, 1000, [] { return false; });
        const auto triage = InventoryTriage::of(walk.items, kNow, kQuietAge, kYear);
        for (const auto& file : triage.neverOpened) never.bytes += file.bytes, never.itemCount++;
        for (const auto& file : triage.openedLongAgo) stale.bytes += file.bytes, stale.itemCount++;
    }
    ASSERT_EQ(snapshot.ledger.browse.size(), 2u);
    EXPECT_GT(never.itemCount, 0);
    EXPECT_GT(stale.itemCount, 0);
    for (const auto& [lens, reference] : {std::pair{snapshot.ledger.browse[0], never}, {snapshot.ledger.browse[1], stale}}) {
        EXPECT_EQ(lens.id, reference.id);
        EXPECT_EQ(lens.bytes, reference.bytes) << rawValue(reference.id);
        EXPECT_EQ(lens.itemCount, reference.itemCount) << rawValue(reference.id);
    }
}

INSTANTIATE_TEST_SUITE_P(Volumes, DiskScanBesideFindTest,
                         ::testing::Values(VolumeCase{"anotherDisk", false}, VolumeCase{"startupHome", true}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace diskScanBesideFindTest
}  // namespace vantry

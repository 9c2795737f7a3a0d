// A file no longer than the page the prefix rung reads is held whole by that
// read: the ladder digests it there and never opens it again. What the
// ladder answers is read here from the files themselves, each whole, and the
// kernel (inotify) counts the ladder's opens.
#include "files/FileDigest.h"
#include "files/FileInventory.h"
#include "files/FilesTestSupport.h"
#include "support/FileOpens.h"
#include "support/GenProperty.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantry {
namespace ladderHeldPagesTest {
namespace {

constexpr std::int64_t kPage = 4'096;

// What the test does to a file once the prefix rung has read every file.
enum class Change { none, rewritten, locked, replaced };

struct MadeFile {
    std::vector<std::string> names;  // full paths, hard links of one object
    std::int64_t length = 0;
    Change change = Change::none;
};

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The sets a ladder that reads a page-long file once must give: such a file
// as its content was when the prefix rung read it, whatever happened to it
// after; a longer one as it is now, unless it is no longer the object
// measured (replaced) or can no longer be read.
std::set<std::set<std::size_t>> expectedSets(const std::vector<MadeFile>& files,
                                             const std::vector<std::string>& readByPrefixRung) {
    std::map<std::string, std::set<std::size_t>> byContent;
    for (std::size_t file = 0; file < files.size(); ++file) {
        const MadeFile& made = files[file];
        if (made.length <= kPage) {
            byContent[readByPrefixRung[file]].insert(file);
        } else if (made.change == Change::none || made.change == Change::rewritten) {
            byContent[contentOf(made.names.front())].insert(file);
        }
    }
    std::set<std::set<std::size_t>> sets;
    for (const auto& [content, same] : byContent) {
        if (same.size() >= 2) sets.insert(same);
    }
    return sets;
}

// Files of equal and unequal content on both sides of the page, some hard
// linked, changed in place, made unreadable or replaced between the prefix
// rung and the whole rung: the sets are those of their contents, and no
// page-long file is opened more than once, nor at all by the whole rung.
TEST(LadderHeldPages, APageLongFileIsDigestedFromItsOneRead) {
    test::ScopedFilePermissionsEnforced enforced;
    {
        test::TempFolder probe;
        const std::string locked = probe.write("locked", "x");
        ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
        if (const int fd = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
            ::close(fd);
            GTEST_SKIP() << "file permissions are not enforced for this user";
        }
    }
    auto run = test::runProperty("page-long files are digested from their one read", [] {
        test::TempFolder temp;
        const std::vector<std::string> folders = {temp.mkdir("a"), temp.mkdir("b")};
        const std::int64_t lengths[] = {1, 2, kPage - 1, kPage, kPage + 1, 2 * kPage, 70'000};
        const int count = *test::evenly(rc::gen::inRange(2, 11));
        std::vector<MadeFile> files;
        std::vector<FileCandidate> candidates;
        for (int index = 0; index < count; ++index) {
            MadeFile made;
            made.length = lengths[*test::evenly(rc::gen::inRange<std::size_t>(0, std::size(lengths)))];
            // Few seeds, so copies are common; a flipped last byte makes a file
            // that shares every page but the last with its copies.
            const auto seed = *test::evenly(rc::gen::inRange<std::uint32_t>(1, 4));
            const std::string path = folders[static_cast<std::size_t>(index % 2)] + "/f" + std::to_string(index);
            test::writeBytes(path, static_cast<std::size_t>(made.length), seed);
            if (*test::evenly(rc::gen::inRange(0, 4)) == 0) {
                std::string bytes = contentOf(path);
                bytes.back() ^= 1;
                std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
            }
            made.names.push_back(path);
            if (*test::evenly(rc::gen::inRange(0, 4)) == 0) {
                const std::string link = folders[static_cast<std::size_t>((index + 1) % 2)] + "/l" + std::to_string(index);
                RC_ASSERT(::link(path.c_str(), link.c_str()) == 0);
                made.names.push_back(link);
            }
            made.change = static_cast<Change>(*test::evenly(rc::gen::inRange(0, 4)));
            files.push_back(made);
        }
        std::map<std::string, std::size_t> fileOfName;
        for (std::size_t file = 0; file < files.size(); ++file) {
            for (const auto& name : files[file].names) fileOfName[name] = file;
        }
        const bool walked = *test::evenly(rc::gen::arbitrary<bool>());
        InventoryResult listed;
        if (walked) {
            listed = FileInventory::files(temp.path(), DiskCategoryID::other, 256, [] { return false; });
        } else {
            for (const auto& made : files) {
                for (const auto& name : made.names) candidates.push_back(FileCandidate{name});
            }
        }

        std::vector<std::string> readByPrefixRung;
        for (const auto& made : files) readByPrefixRung.push_back(contentOf(made.names.front()));
        test::FileOpens opens;
        for (std::size_t folder = 0; folder < folders.size(); ++folder) {
            RC_ASSERT(opens.watch(folders[folder], folders[folder]));
        }
        std::map<std::string, int> prefixOpens;
        bool changed = false;
        // The last report of the prefix rung comes once every file has been
        // read and before the whole rung begins.
        auto betweenRungs = [&](int done, int total) {
            if (done != total || changed) return;
            changed = true;
            prefixOpens = opens.take();
            for (std::size_t file = 0; file < files.size(); ++file) {
                const std::string& path = files[file].names.front();
                switch (files[file].change) {
                    case Change::none: break;
                    case Change::rewritten: {
                        // In place, past the first page when there is one, so a
                        // longer file stays in the group its first page made.
                        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
                        const char byte = static_cast<char>(contentOf(path).back() ^ 0x40);
                        ::pwrite(fd, &byte, 1, files[file].length - 1);
                        ::close(fd);
                        break;
                    }
                    case Change::locked: ::chmod(path.c_str(), 0); break;
                    case Change::replaced:
                        // The same bytes in another object, under each of its names.
                        for (const auto& name : files[file].names) {
                            const std::string fresh = name + ".new";
                            std::filesystem::copy_file(name, fresh);
                            ::rename(fresh.c_str(), name.c_str());
                        }
                        break;
                }
            }
            opens.take();  // the test's own
        };
        std::map<std::string, std::string> keyOf;
        if (walked) {
            const auto table = FileDigest::identicalFiles(listed.items, betweenRungs, [] { return false; });
            for (const auto& entry : table.entries) keyOf[listed.items.path(entry.item)] = table.key(entry.digest);
        } else {
            for (const auto& [path, key] : FileDigest::confirmIdentical(candidates, betweenRungs, [] { return false; })) {
                keyOf[path] = key;
            }
        }
        const auto wholeOpens = opens.take();

        std::map<std::string, std::set<std::size_t>> found;
        for (const auto& [path, key] : keyOf) {
            const auto file = fileOfName.find(path);
            RC_ASSERT(file != fileOfName.end());
            RC_ASSERT(found[key].insert(file->second).second);  // one name of each object
        }
        std::set<std::set<std::size_t>> sets;
        for (const auto& [key, same] : found) sets.insert(same);
        RC_ASSERT(sets == expectedSets(files, readByPrefixRung));

        std::map<std::size_t, int> opened;
        for (const auto& [name, times] : prefixOpens) {
            if (const auto file = fileOfName.find(name); file != fileOfName.end()) opened[file->second] += times;
        }
        for (const auto& [name, times] : wholeOpens) {
            const auto file = fileOfName.find(name);
            if (file == fileOfName.end()) continue;
            RC_ASSERT(files[file->second].length > kPage);
            opened[file->second] += times;
        }
        for (std::size_t file = 0; file < files.size(); ++file) {
            if (files[file].length <= kPage) RC_ASSERT(opened[file] <= 1);
        }
    });
    EXPECT_TRUE(run.passed) << run.report;
}

}  // namespace
}  // namespace ladderHeldPagesTest
}  // namespace vantry

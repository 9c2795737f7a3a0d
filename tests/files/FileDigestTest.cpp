#include "files/FileDigest.h"
#include "files/FileInventory.h"
#include "files/FilesTestSupport.h"
#include "platform/Log.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <unordered_map>

namespace vantry {
namespace fileDigestTest {
namespace {

using namespace std::chrono;

constexpr char abcDigest[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

FileCandidate candidate(const std::string& path) {
    FileCandidate file;
    file.path = path;
    file.name = path.substr(path.rfind('/') + 1);
    return file;
}

std::vector<FileCandidate> candidates(std::initializer_list<std::string> paths) {
    std::vector<FileCandidate> out;
    for (const auto& path : paths) out.push_back(candidate(path));
    return out;
}

std::string lastLadderLine() {
    std::string line;
    for (const auto& record : Log::recent()) {
        if (record.message.starts_with("duplicate ladder:")) line = record.message;
    }
    return line;
}

const FileDigest::CancelCheck notCancelled = [] { return false; };

// The files that hold the same bytes, as read here, wherever two or more do.
std::set<std::set<std::string>> setsByContent(const std::vector<std::string>& paths) {
    std::map<std::string, std::set<std::string>> byContent;
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        byContent[std::string((std::istreambuf_iterator<char>(in)), {})].insert(path);
    }
    std::set<std::set<std::string>> sets;
    for (const auto& [content, same] : byContent) {
        if (same.size() >= 2) sets.insert(same);
    }
    return sets;
}

class FileDigestTest : public ::testing::Test {
protected:
    test::TempFolder temp;
};

TEST_F(FileDigestTest, DigestTextAndGroupKeys) {
    std::string abc = temp.write("abc.txt", "abc");
    EXPECT_EQ(FileDigest::digest(abc, FileDigest::prefixLength, true, notCancelled), abcDigest);
    EXPECT_EQ(FileDigest::digest(abc, 2, false, notCancelled),
              FileDigest::digest(temp.write("ab.txt", "ab"), 0, true, notCancelled));
    std::array<unsigned char, 32> bytes{};
    bytes[0] = 0x0f;
    bytes[31] = 0xa0;
    auto hex = hexByteStrings(bytes);
    ASSERT_EQ(hex.size(), 32u);
    EXPECT_EQ(hex[0], "0f");
    EXPECT_EQ(hex[31], "a0");

    auto result = FileDigest::confirmIdentical(candidates({abc, temp.write("copy.txt", "abc")}), {}, notCancelled);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result.at(abc), std::string("3-") + abcDigest);
}

TEST_F(FileDigestTest, NothingToCompare) {
    Log::clearRecent();
    EXPECT_TRUE(FileDigest::confirmIdentical(std::vector<FileCandidate>{}, {}, notCancelled).empty());
    EXPECT_EQ(lastLadderLine(), "duplicate ladder: 0 files, 0 length collisions, 0 confirmed identical");
    auto files = candidates({temp.write("a", "1"), temp.write("b", "22"), temp.write("c", "333"),
                             temp.write("e1", ""), temp.write("e2", ""), temp.mkdir("folder"), temp / "missing"});
    EXPECT_TRUE(FileDigest::confirmIdentical(files, {}, notCancelled).empty());
    EXPECT_EQ(lastLadderLine(), "duplicate ladder: 7 files, 0 length collisions, 0 confirmed identical");
}

TEST_F(FileDigestTest, GroupsOnlyIdenticalContent) {
    std::string a1 = test::writeBytes(temp / "a1", 100'000, 1);
    std::string a2 = test::writeBytes(temp / "a2", 100'000, 1);
    std::string a3 = test::writeBytes(temp / "a3", 100'000, 1);
    std::string other = test::writeBytes(temp / "other", 100'000, 2);
    std::string b1 = test::writeBytes(temp / "b1", 100'000, 3);
    std::string b2 = test::writeBytes(temp / "b2", 100'000, 3);
    // Same length and same first 64 KiB, different after it.
    std::string late1 = test::writeBytes(temp / "late1", 200'000, 4);
    std::string late2 = temp / "late2";
    {
        std::ifstream in(late1, std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), {});
        data[150'000] ^= 1;
        std::ofstream(late2, std::ios::binary) << data;
    }
    Log::clearRecent();
    auto result = FileDigest::confirmIdentical(candidates({a1, other, b1, a2, late1, b2, a3, late2}), {},
                                               notCancelled);
    EXPECT_EQ(result.size(), 5u);
    EXPECT_EQ(result.at(a1), result.at(a2));
    EXPECT_EQ(result.at(a1), result.at(a3));
    EXPECT_EQ(result.at(b1), result.at(b2));
    EXPECT_NE(result.at(a1), result.at(b1));
    EXPECT_TRUE(result.at(a1).starts_with("100000-"));
    EXPECT_EQ(result.at(a1).size(), 7u + 64u);
    EXPECT_FALSE(result.contains(other));
    EXPECT_FALSE(result.contains(late1));
    EXPECT_EQ(lastLadderLine(), "duplicate ladder: 8 files, 8 length collisions, 5 confirmed identical");
}

// Around the prefix the ladder reads first and the sizes where short files
// are settled by it: the groups are those of a byte-by-byte comparison, each
// keyed by the digest of the whole content.
TEST_F(FileDigestTest, GroupsMatchAByteComparisonAtEveryLength) {
    const std::size_t lengths[] = {1, 2, 4095, 4096, 4097, 65'535, 65'536, 65'537, 200'000};
    std::vector<std::string> paths;
    for (std::size_t length : lengths) {
        const auto seed = static_cast<std::uint32_t>(length);
        const std::string base = temp / ("len" + std::to_string(length));
        paths.push_back(test::writeBytes(base + "-a", length, seed));
        paths.push_back(test::writeBytes(base + "-b", length, seed));
        // The same bytes but the last, and the same bytes but the first.
        for (std::size_t at : {length - 1, std::size_t{0}}) {
            std::ifstream in(paths.back(), std::ios::binary);
            std::string data((std::istreambuf_iterator<char>(in)), {});
            data[at] = static_cast<char>(data[at] ^ 0x5a);
            paths.push_back(base + "-changed-at-" + std::to_string(at));
            std::ofstream(paths.back(), std::ios::binary) << data;
        }
        paths.push_back(test::writeBytes(base + "-other", length, seed + 1));
    }
    // Many files alike in length and first page, few of them copies: more
    // kinds of tail than the ladder compares against before digesting each.
    {
        const std::string first = test::writeBytes(temp / "tails-source", 10'000, 99);
        std::ifstream in(first, std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        for (int tail = 0; tail < 7; ++tail) {
            std::string changed = data;
            changed[5000 + tail] = static_cast<char>(changed[5000 + tail] ^ 0x33);
            for (int copy = 0; copy < (tail % 3 == 0 ? 2 : 1); ++copy) {
                paths.push_back(temp / ("tails-" + std::to_string(tail) + "-" + std::to_string(copy)));
                std::ofstream(paths.back(), std::ios::binary) << changed;
            }
        }
    }
    const std::set<std::set<std::string>> expected = setsByContent(paths);

    std::vector<FileCandidate> files;
    for (const auto& path : paths) files.push_back(candidate(path));
    const auto result = FileDigest::confirmIdentical(files, {}, notCancelled);
    std::map<std::string, std::set<std::string>> byKey;
    for (const auto& [path, key] : result) {
        byKey[key].insert(path);
        const auto length = std::filesystem::file_size(path);
        EXPECT_EQ(key, std::to_string(length) + "-" + *FileDigest::digest(path, 0, true, notCancelled)) << path;
    }
    std::set<std::set<std::string>> found;
    for (const auto& [key, same] : byKey) found.insert(same);
    EXPECT_EQ(found, expected);
}

// Thousands of files of a few lengths, whose runs the ladder settles side by
// side in stretches: the sets, through a walk and through a list of paths,
// are those of the files' contents as read here.
TEST_F(FileDigestTest, ThousandsOfFilesGroupAsTheirContentsDo) {
    const std::size_t lengths[] = {1, 2, 3, 7, 40, 511, 4096, 4097, 9'000};
    std::mt19937 draw(38);
    std::vector<std::string> paths;
    const std::string root = temp.mkdir("many");
    for (int index = 0; index < 9'500; ++index) {
        const std::size_t length = lengths[draw() % std::size(lengths)];
        // Few seeds, so most longer files have copies; short ones repeat by chance.
        const std::string path = root + "/d" + std::to_string(index % 23) + "/f" + std::to_string(index);
        paths.push_back(test::writeBytes(path, length, static_cast<std::uint32_t>(draw() % 3)));
        if (length > 1 && draw() % 5 == 0) {
            std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
            file.seekp(static_cast<std::streamoff>(draw() % length));
            file.put(static_cast<char>(draw() & 0xff));
        }
    }
    const std::set<std::set<std::string>> expected = setsByContent(paths);
    ASSERT_GT(expected.size(), 20u);

    auto setsOf = [](const std::unordered_map<std::string, std::string>& identical) {
        std::map<std::string, std::set<std::string>> byKey;
        for (const auto& [path, key] : identical) byKey[key].insert(path);
        std::set<std::set<std::string>> sets;
        for (const auto& [key, same] : byKey) sets.insert(same);
        return sets;
    };
    std::vector<FileCandidate> files;
    for (const auto& path : paths) files.push_back(candidate(path));
    EXPECT_EQ(setsOf(FileDigest::confirmIdentical(files, {}, notCancelled)), expected);
    const auto walk = FileInventory::files(root, DiskCategoryID::other, 100'000, [] { return false; });
    EXPECT_EQ(setsOf(FileDigest::confirmIdentical(walk.items, {}, notCancelled)), expected);
}

TEST_F(FileDigestTest, TwoNamesOfOneFileAreNotCopies) {
    std::string original = test::writeBytes(temp / "original", 5000, 7);
    std::string hardLink = temp / "hard-link";
    ASSERT_EQ(::link(original.c_str(), hardLink.c_str()), 0);
    std::string symlink = temp.symlink("symlink", original);
    EXPECT_TRUE(FileDigest::confirmIdentical(candidates({original, hardLink, symlink}), {}, notCancelled).empty());

    // A real copy pairs with one name of the file, never with both.
    std::string copy = test::writeBytes(temp / "copy", 5000, 7);
    auto result = FileDigest::confirmIdentical(candidates({original, hardLink, symlink, copy}), {}, notCancelled);
    EXPECT_EQ(result.size(), 2u);
    EXPECT_TRUE(result.contains(original));
    EXPECT_TRUE(result.contains(copy));
    EXPECT_FALSE(FileDigest::digest(symlink, 10, false, notCancelled));
}

// The ladder's first report comes after the files were measured and before
// any is read: the changes below land between the two.
TEST_F(FileDigestTest, AFileChangedAfterMeasuringIsNotReportedIdentical) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path, const std::string& original)> change;
    };
    const Case cases[] = {
        {"replaced by a copy of the other file",
         [](const std::string& path, const std::string& original) {
             const std::string fresh = path + ".new";
             std::filesystem::copy_file(original, fresh);
             ASSERT_EQ(::rename(fresh.c_str(), path.c_str()), 0);
         }},
        {"replaced by a hard link to the other file",
         [](const std::string& path, const std::string& original) {
             const std::string fresh = path + ".new";
             ASSERT_EQ(::link(original.c_str(), fresh.c_str()), 0);
             ASSERT_EQ(::rename(fresh.c_str(), path.c_str()), 0);
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Long files meet the whole rung; short ones are settled before it.
        for (std::size_t length : {std::size_t{100'000}, std::size_t{3'000}}) {
            SCOPED_TRACE(length);
            test::TempFolder folder;
            const std::string a = test::writeBytes(folder / "a", length, 1);
            const std::string b = test::writeBytes(folder / "b", length, 1);
            const std::string c = test::writeBytes(folder / "c", length, 2);
            const std::string d = test::writeBytes(folder / "d", length, 2);
            bool changed = false;
            auto changeOnFirstReport = [&](int, int) {
                if (changed) return;
                changed = true;
                each.change(b, a);
                each.change(d, c);
            };
            auto result = FileDigest::confirmIdentical(candidates({a, b, c, d}), changeOnFirstReport, notCancelled);
            EXPECT_TRUE(changed);
            EXPECT_TRUE(result.empty()) << result.size() << " files reported identical";
        }
    }
}

// A copy that cannot be read is no one's twin, and its twins stay twins of
// each other only while two of them can be read; short files meet it in the
// prefix rung, long ones in the whole rung.
TEST_F(FileDigestTest, AnUnreadableCopyIsLeftOutOfItsSet) {
    struct Case {
        const char* name;
        int copies;
        int locked;  // the first or the last made, so the copy the whole rung starts from is met
        std::size_t reported;
    };
    const Case cases[] = {{"the last of three copies unreadable", 3, 2, 2},
                          {"the first of three copies unreadable", 3, 0, 2},
                          {"one of two copies unreadable", 2, 0, 0}};
    test::ScopedFilePermissionsEnforced enforced;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        for (std::size_t length : {std::size_t{3'000}, std::size_t{100'000}}) {
            SCOPED_TRACE(length);
            test::TempFolder folder;
            std::vector<FileCandidate> files;
            for (int copy = 0; copy < each.copies; ++copy) {
                files.push_back(FileCandidate{test::writeBytes(folder / ("copy" + std::to_string(copy)), length, 7)});
            }
            const std::string locked = files[static_cast<std::size_t>(each.locked)].path;
            ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
            if (const int fd = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
                ::close(fd);
                GTEST_SKIP() << "file permissions are not enforced for this user";
            }
            auto result = FileDigest::confirmIdentical(files, {}, notCancelled);
            EXPECT_EQ(result.size(), each.reported);
            EXPECT_FALSE(result.contains(locked));
        }
    }
}

TEST_F(FileDigestTest, ProgressCountsThePrefixRungOnly) {
    std::vector<FileCandidate> files;
    for (int index = 0; index < 130; ++index) {
        files.push_back(candidate(test::writeBytes(temp / ("f" + std::to_string(index)), 300, index % 2)));
    }
    std::mutex mutex;
    std::vector<std::pair<int, int>> reports;
    const auto caller = std::this_thread::get_id();
    bool firstOnCaller = false;
    auto result = FileDigest::confirmIdentical(
        files,
        [&](int done, int total) {
            std::lock_guard lock(mutex);
            if (reports.empty()) firstOnCaller = std::this_thread::get_id() == caller;
            reports.emplace_back(done, total);
        },
        notCancelled);
    EXPECT_EQ(result.size(), 130u);
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0], std::make_pair(0, 130));
    EXPECT_TRUE(firstOnCaller);
    std::set<std::pair<int, int>> rest(reports.begin() + 1, reports.end());
    EXPECT_EQ(rest, (std::set<std::pair<int, int>>{{64, 130}, {128, 130}, {130, 130}}));
}

TEST_F(FileDigestTest, CancellingGivesNothing) {
    std::vector<FileCandidate> files;
    for (int index = 0; index < 40; ++index) {
        files.push_back(candidate(test::writeBytes(temp / ("f" + std::to_string(index)), 2000, 1)));
    }
    std::atomic<int> asked{0};
    Log::clearRecent();
    auto result = FileDigest::confirmIdentical(files, {}, [&] { return ++asked > 5; });
    EXPECT_TRUE(result.empty());
    EXPECT_EQ(lastLadderLine(), "duplicate ladder: 40 files, 40 length collisions, 0 confirmed identical");
    EXPECT_TRUE(FileDigest::confirmIdentical(files, {}, [] { return true; }).empty());
}

TEST_F(FileDigestTest, HashingLeavesAccessTimesAlone) {
    Date written = sys_days{2022y / March / 3};
    std::string a = test::writeBytes(temp / "a", 4000, 1);
    std::string b = test::writeBytes(temp / "b", 4000, 1);
    test::setTimes(a, written - days(1), written);
    test::setTimes(b, written - days(1), written);
    EXPECT_EQ(FileDigest::confirmIdentical(candidates({a, b}), {}, notCancelled).size(), 2u);
    EXPECT_EQ(test::accessTime(a), written - days(1));
    EXPECT_EQ(test::accessTime(b), written - days(1));
}

// Every thread of the app (Qt's, the pool's, D-Bus's) starts with its own
// zeroed copy of the program's static thread-local data, resident for as
// long as it runs: a reading buffer declared thread_local in place costs its
// size in each of them, whether or not that thread ever compares a file.
TEST(ProgramThreadData, HoldsNoReadingBuffers) {
    std::size_t programTLS = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
            // The program itself is the object without a name; built with
            // shared layers, our code is in the libvantry_ libraries too.
            const std::string name = info->dlpi_name ? std::filesystem::path(info->dlpi_name).filename().string() : "";
            if (!name.empty() && !name.starts_with("libvantry_")) return 0;
            for (int index = 0; index < info->dlpi_phnum; ++index) {
                if (info->dlpi_phdr[index].p_type == PT_TLS)
                    *static_cast<std::size_t*>(found) += info->dlpi_phdr[index].p_memsz;
            }
            return 0;
        },
        &programTLS);
    EXPECT_LT(programTLS, 16u * 1024) << "bytes of static thread-local data in every thread";
}


// Without digests the files that may be copies are said to be undecided,
// never taken for "no copies"; what the lengths and first pages already
// tell apart is decided as before.
TEST_F(FileDigestTest, WithoutTheDigestModuleWhatMayBeCopiesIsUncomparedNotUnique) {
    const std::string page(5000, 'p');
    const std::string one = temp.write("one.txt", page + "A");
    const std::string twin = temp.write("twin.txt", page + "A");
    const std::string late = temp.write("late.txt", page + "B");  // same length and first page, other end
    const std::string other = temp.write("other.txt", std::string(5001, 'q'));  // same length, other first page
    const std::string alone = temp.write("alone.txt", "only one of this length");
    struct Case {
        const char* name;
        bool hashing;
        std::vector<std::string> uncompared;
        std::size_t identical;
        const char* comparison;
    };
    const Case cases[] = {
        {"the module loads", true, {}, 2, "done"},
        {"the module is missing", false, {late, one, twin}, 0, "unavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto compared = FileDigest::compare(candidates({one, twin, late, other, alone}), {}, notCancelled,
                                                  [&] { return c.hashing; });
        std::vector<std::string> uncompared = compared.uncompared;
        std::sort(uncompared.begin(), uncompared.end());
        EXPECT_EQ(uncompared, c.uncompared);
        EXPECT_EQ(compared.identical.size(), c.identical);
        EXPECT_EQ(outcomeKindName(compared.comparison), c.comparison);
    }
    const auto missing = FileDigest::compare(candidates({one, twin}), {}, notCancelled, [] { return false; });
    EXPECT_EQ(missing.comparison.subject, "the digest module");
    // Nothing shares a length: nothing to compare, whether or not the module is there.
    const auto lone = FileDigest::compare(candidates({alone, one}), {}, notCancelled, [] { return false; });
    EXPECT_TRUE(lone.uncompared.empty());
    EXPECT_TRUE(lone.comparison.isNothing());
}

}  // namespace
}  // namespace fileDigestTest
}  // namespace vantry

// What the duplicate ladder reads, counted by the kernel (the bytes this
// process read, from /proc/self/io): a file alone in its length is never
// read, files that differ in their first page are read no further, and
// copies are each read once in full, the first hashed while the next is
// compared with it; a file no longer than the first page is read once.
#include "files/FileDigest.h"
#include "files/FilesTestSupport.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace vantry {
namespace ladderReadsTest {

// The bytes this process has read through read(2) and its kin so far.
std::int64_t bytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::int64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return -1;
}

FileCandidate candidateAt(const std::string& path) {
    FileCandidate file;
    file.path = path;
    file.name = path.substr(path.rfind('/') + 1);
    return file;
}

// A copy of `from` with the byte at `at` changed.
std::string alteredCopy(const std::string& from, const std::string& to, std::size_t at) {
    std::ifstream in(from, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), {});
    data[at] ^= 1;
    std::ofstream(to, std::ios::binary) << data;
    return to;
}

constexpr std::int64_t kMiB = 1'048'576;
constexpr std::int64_t kPage = 4'096;
// What reading /proc/self/io itself counts; far below a page of any file here.
constexpr std::int64_t kCountingItself = 512;

TEST(LadderReads, EachFileIsReadNoMoreThanItsRungNeeds) {
    struct Case {
        const char* name;
        // (length, seed) of each file; an altered copy of the first when
        // the seed is 0, changed at `alteredAt`.
        std::vector<std::pair<std::size_t, std::uint32_t>> files;
        std::size_t alteredAt;
        std::int64_t mostRead;
        std::size_t identical;
    };
    const std::vector<Case> cases = {
        {"a file alone in its length", {{kMiB, 1}}, 0, 0, 0},
        {"files of other lengths", {{kMiB, 1}, {kMiB + 1, 1}, {kMiB + 2, 1}}, 0, 0, 0},
        {"one length, different first pages", {{kMiB, 1}, {kMiB, 2}}, 0, 2 * kPage, 0},
        {"two copies", {{kMiB, 1}, {kMiB, 1}}, 0, 2 * kPage + 2 * kMiB, 2},
        {"two copies of one step", {{60'000, 1}, {60'000, 1}}, 0, 2 * kPage + 2 * 60'000, 2},
        // The first page is the whole file: its one read decides.
        {"two copies shorter than a page", {{3'000, 1}, {3'000, 1}}, 0, 2 * 3'000, 2},
        {"three copies a page long", {{kPage, 1}, {kPage, 1}, {kPage, 1}}, 0, 3 * kPage, 3},
        // The first is read beside the second, then beside the third.
        {"three copies", {{kMiB, 1}, {kMiB, 1}, {kMiB, 1}}, 0, 3 * kPage + 4 * kMiB, 3},
        // Both read in full in one pass; the one that differs then hashed.
        {"alike but for the last byte", {{kMiB, 1}, {kMiB, 0}}, kMiB - 1, 2 * kPage + 3 * kMiB, 0},
    };
    const FileDigest::CancelCheck notCancelled = [] { return false; };
    for (const Case& c : cases) {
        test::TempFolder temp;
        std::vector<FileCandidate> candidates;
        for (std::size_t index = 0; index < c.files.size(); ++index) {
            const auto [length, seed] = c.files[index];
            const std::string path = temp / ("f" + std::to_string(index));
            if (seed == 0) {
                alteredCopy(candidates.front().path, path, c.alteredAt);
            } else {
                test::writeBytes(path, length, seed);
            }
            candidates.push_back(candidateAt(path));
        }
        // A pair of copies first, so the digest module, the workers and
        // their buffers are loaded before counting.
        FileDigest::compare({candidateAt(test::writeBytes(temp / "warm1", 10, 9)),
                             candidateAt(test::writeBytes(temp / "warm2", 10, 9))},
                            {}, notCancelled);

        const std::int64_t before = bytesRead();
        ASSERT_GE(before, 0) << "no read count in /proc/self/io";
        const auto compared = FileDigest::compare(candidates, {}, notCancelled);
        const std::int64_t read = bytesRead() - before;
        EXPECT_LE(read, c.mostRead + kCountingItself) << c.name;
        EXPECT_EQ(compared.identical.size(), c.identical) << c.name;
        if (c.mostRead > 0) {
            EXPECT_GT(read, c.mostRead / 2) << c.name;
        }
    }
}

}  // namespace ladderReadsTest
}  // namespace vantry

/*
 * Runs the write probe against real temporary folders and checks its timings, its failures and
 * that it leaves nothing behind. The helpers build a fresh probe per call and look at the folder
 * from outside, so cleanup is judged by what is on disk and not by what the probe reports. The
 * read-only case may need a second process, because root ignores permission bits; that child sends
 * its outcome back through a pipe as one integer. The last test covers the folder inspectors on
 * the same kind of temporary tree.
 */
#include "tweaks/DirectoryWriteProbe.h"
#include "files/FileManagerDirectoryInspector.h"
#include "files/FileManagerUbiquityInspector.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vantry {
namespace directoryWriteProbeTest {
namespace {

using test::TempFolder;
using namespace std::chrono;

// Looks only at the folder's own entries, not below it, and throws if the folder cannot be opened,
// so call it on folders that exist.
bool hasProbeFiles(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(DirectoryWriteProbe::kProbePrefix)) return true;
    }
    return false;
}

// A file that cannot be opened reads as empty text, so a deleted victim also fails a comparison
// with its former content.
std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

DirectoryWriteProbe probe(std::size_t payload = 64 * 1024) { return DirectoryWriteProbe(Log("write-probe"), payload); }

TEST(WriteProbeMeasurementTest, TheMedianIsTheLowerMiddleValue) {
    auto ms = [](int value) { return duration_cast<nanoseconds>(milliseconds(value)); };
    EXPECT_EQ(WriteProbeMeasurement::from({ms(4), ms(9), ms(5)}).median, ms(5));
    // Sorted, the values are 4, 5, 7 and 9; the lower of the two middle ones is 5, where an
    // average would give 6.
    auto even = WriteProbeMeasurement::from({ms(4), ms(9), ms(5), ms(7)});
    EXPECT_EQ(even.median, ms(5));
    EXPECT_EQ(even.samples, (std::vector<nanoseconds>{ms(4), ms(9), ms(5), ms(7)}));  // order kept
    EXPECT_EQ(WriteProbeMeasurement::from({}).median, nanoseconds(0));
}

TEST(DirectoryWriteProbeTest, MeasuresAndLeavesNoProbeBehind) {
    TempFolder temp;
    std::string folder = temp.mkdir("shots");
    std::string link = temp.symlink("shots-link", folder);
    // Cleared so that the count of log lines below covers this one measurement.
    Log::clearRecent();
    auto measured = probe().measure(link, 3);
    ASSERT_TRUE(measured) << measured.error().userMessage();
    EXPECT_EQ(measured->samples.size(), 3u);
    for (auto sample : measured->samples) EXPECT_GT(sample, nanoseconds(0));
    EXPECT_FALSE(hasProbeFiles(folder));
    auto lines = Log::recent();
    // One line for the whole measurement, not one per sample, with the folder's path masked.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].category, "write-probe");
    EXPECT_TRUE(lines[0].message.starts_with("write probe at <private>: median ")) << lines[0].message;
    EXPECT_TRUE(lines[0].message.ends_with(" ms over 3 samples")) << lines[0].message;

    // A count below one still takes a single sample instead of failing or returning an empty
    // result.
    for (int samples : {0, -4}) {
        auto one = probe().measure(folder, samples);
        ASSERT_TRUE(one);
        EXPECT_EQ(one->samples.size(), 1u);
    }
    EXPECT_FALSE(hasProbeFiles(folder));
}

TEST(DirectoryWriteProbeTest, MissingFoldersAndFilesAreNoFolders) {
    TempFolder temp;
    std::string file = temp.write("file.txt", "x");
    EXPECT_EQ(probe().measure(temp / "missing", 1).error(), WriteProbeFailure::directoryMissing(temp / "missing"));
    // An existing path that is not a folder gives the same failure as a path that does not exist.
    EXPECT_EQ(probe().measure(file, 1).error(), WriteProbeFailure::directoryMissing(file));
}

// Probe names are fresh each time, so links and files planted under names
// a probe could take never receive the payload and are left as they were.
TEST(DirectoryWriteProbeTest, PlantedLinksAndFilesAreNeverWrittenThrough) {
    TempFolder temp;
    std::string folder = temp.mkdir("shots");
    std::string victim = temp.write("victim.txt", "keep me");
    std::vector<std::string> planted;
    for (const char* name : {".vantry-write-probe-0", ".vantry-write-probe-1", ".vantry-write-probe-"})
        planted.push_back(temp.symlink(std::string("shots/") + name, victim));
    std::string theirs = temp.write("shots/.vantry-write-probe-2", "someone else's");
    auto result = probe().measure(folder, 3);
    ASSERT_TRUE(result) << result.error().userMessage();
    EXPECT_EQ(result->samples.size(), 3u);
    EXPECT_EQ(contents(victim), "keep me");
    EXPECT_EQ(contents(theirs), "someone else's");
    // is_symlink looks at the link itself, so a link replaced by a regular file would fail here
    // even with the victim intact.
    for (const auto& link : planted) EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
    // Three links and one file were planted, so four entries must remain.
    EXPECT_EQ(entries, planted.size() + 1) << "the probe's own files are gone";
}

// Runs the probe as an unprivileged user (as root every folder is
// writable); gives the failure's case and whether it names the folder.
std::optional<std::pair<WriteProbeFailure::Case, bool>> probeAsOtherUser(const TempFolder& temp,
                                                                         const std::string& folder) {
    // Without root the permission bits already apply, so the probe runs in this process. A
    // measurement that succeeds gives nullopt, which no expected failure equals.
    if (::geteuid() != 0) {
        auto result = probe().measure(folder, 1);
        if (result) return std::nullopt;
        return std::pair(result.error().value, result.error().path == folder);
    }
    // Search permission for others lets the child reach the folder through its parents; otherwise
    // the failure could come from a parent and not from the folder under test.
    for (const auto& step : {test::TestEnvironment::sandbox(), test::TestEnvironment::sandbox() + "/tmp", temp.path()}) {
        ::chmod(step.c_str(), 0711);
    }
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    // Dropping root cannot be undone within a process, so a child does it and the test process
    // keeps its rights for cleanup.
    pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        int answer = -1;
        // The group goes first: once the user id is changed, the process may no longer change its
        // group. If either call fails, the answer stays -1.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            auto result = probe().measure(folder, 1);
            // Packs two facts into one integer: the case doubled, plus one if the path matches.
            // Case 1 with the right path is sent as 3, and 3 / 2 and 3 % 2 give both back. 100
            // stands for success, so doubled cases must stay below it.
            answer = result ? 100 : static_cast<int>(result.error().value) * 2 + (result.error().path == folder ? 1 : 0);
        }
        [[maybe_unused]] auto written = ::write(channel[1], &answer, sizeof answer);
        ::_exit(0);
    }
    ::close(channel[1]);
    int answer = -1;
    // Blocks until the child answers or ends. The parent's write end is closed by now, so a child
    // that dies early gives end of file here and not an endless wait.
    auto length = ::read(channel[0], &answer, sizeof answer);
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    if (length != sizeof answer || answer == 100 || answer < 0) return std::nullopt;
    return std::pair(static_cast<WriteProbeFailure::Case>(answer / 2), answer % 2 == 1);
}

TEST(DirectoryWriteProbeTest, AReadOnlyFolderIsNotPermitted) {
    TempFolder temp;
    std::string folder = temp.mkdir("readonly");
    ::chmod(folder.c_str(), 0555);
    // Compared as an optional, so a probe that succeeded or a child that never answered fails the
    // test too.
    EXPECT_EQ(probeAsOtherUser(temp, folder), std::pair(WriteProbeFailure::Case::notPermitted, true));
    EXPECT_FALSE(hasProbeFiles(folder));
}

TEST(FolderInspectorsTest, CountsCreatesAndNoCloud) {
    TempFolder temp;
    FileManagerDirectoryInspector inspector;
    EXPECT_EQ(inspector.fileCount(temp.mkdir("empty")), 0);
    // An unreadable count is nullopt, kept apart from the 0 of an empty folder.
    EXPECT_EQ(inspector.fileCount(temp / "missing"), std::nullopt);
    temp.write("some/.hidden");
    temp.write("some/visible");
    temp.write("some/deeper/x");
    // The hidden file, the visible file and the folder `deeper` count; `deeper/x` does not, as the
    // count stays on one level.
    EXPECT_EQ(inspector.fileCount(temp / "some"), 3);

    EXPECT_TRUE(inspector.createDirectory(temp / "made/in/steps"));
    EXPECT_TRUE(std::filesystem::is_directory(temp / "made/in/steps"));
    EXPECT_TRUE(inspector.createDirectory(temp / "made"));  // already there
    // `visible` is a regular file, so no folder can be made beneath it.
    EXPECT_FALSE(inspector.createDirectory(temp / "some/visible/below"));

    EXPECT_FALSE(FileManagerUbiquityInspector().isUbiquitous(temp.path()));
}

}  // namespace
}  // namespace directoryWriteProbeTest
}  // namespace vantry

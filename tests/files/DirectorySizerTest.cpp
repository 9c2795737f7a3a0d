#include "files/DirectorySizer.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"
#include "support/TestEnvironment.h"
#include "FilesTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <thread>

namespace vantry {
namespace directorySizerTest {
namespace {

using test::TempFolder;
using Reach = DirectorySizer::Reach;

using test::allocated;

const ScanScope kUnprotectedOnly{false};
const ScanScope kFull{true};

std::string manyFiles(TempFolder& temp, const std::string& folder, int count) {
    std::string path = temp.mkdir(folder);
    for (int index = 0; index < count; ++index) temp.write(folder + "/f" + std::to_string(index), "x");
    return path;
}

TEST(DirectorySizerTest, FilesLinksAndMissingPaths) {
    TempFolder temp;
    std::string big = temp.write("tree/big.bin", std::string(70000, 'b'));
    std::string small = temp.write("tree/sub/small.txt", "hello");
    temp.write("tree/sub/.hidden", std::string(5000, 'h'));
    temp.symlink("tree/sub/to-big", big);
    temp.symlink("tree/to-elsewhere", "/usr");
    temp.symlink("tree/dangling", temp / "nothing");
    std::string folderLink = temp.symlink("folder-link", temp / "tree");
    std::string fileLink = temp.symlink("file-link", big);
    std::string dangling = temp.symlink("dangling-link", temp / "nothing");
    auto hand = ScanBeacon::Hand{};

    EXPECT_EQ(DirectorySizer::reach(temp / "missing", kFull, hand), Reach{});
    EXPECT_EQ(DirectorySizer::reach(big, kFull, hand), (Reach{allocated(big), 0, 0}));
    // A link given as the path is never followed, whatever it points to.
    EXPECT_EQ(DirectorySizer::reach(fileLink, kFull, hand), (Reach{0, 0, 1}));
    EXPECT_EQ(DirectorySizer::reach(folderLink, kFull, hand), (Reach{0, 0, 1}));
    EXPECT_EQ(DirectorySizer::reach(dangling, kFull, hand), Reach{});

    std::int64_t expected = allocated(big) + allocated(small) + allocated(temp / "tree/sub/.hidden");
    EXPECT_EQ(DirectorySizer::reach(temp / "tree", kFull, hand), (Reach{expected, 0, 3}));
    EXPECT_EQ(DirectorySizer::reach(temp / "tree/", kFull, hand), (Reach{expected, 0, 3}));
}

// Sizes as an unprivileged user: as root every folder can be read. The
// folders on the way are opened for traversal by others.
std::optional<Reach> reachAsOtherUser(const TempFolder& temp, const std::string& path) {
    if (::geteuid() != 0) return DirectorySizer::reach(path, kFull, {});
    for (const auto& folder : {test::TestEnvironment::sandbox(), test::TestEnvironment::sandbox() + "/tmp", temp.path()}) {
        ::chmod(folder.c_str(), 0711);
    }
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::int64_t values[4] = {0, 0, 0, 0};
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            if (auto reach = DirectorySizer::reach(path, kFull, {})) {
                values[0] = 1;
                values[1] = reach->bytes;
                values[2] = reach->unreadable;
                values[3] = reach->linksNotFollowed;
            }
        }
        [[maybe_unused]] auto written = ::write(channel[1], values, sizeof values);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::int64_t values[4] = {0, 0, 0, 0};
    auto length = ::read(channel[0], values, sizeof values);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (length != sizeof values || values[0] != 1) return std::nullopt;
    return Reach{values[1], values[2], values[3]};
}

TEST(DirectorySizerTest, AnUnreadableFolderCountsOnceAndTheWalkGoesOn) {
    TempFolder temp;
    std::string file = temp.write("tree/a.txt", std::string(9000, 'a'));
    temp.write("tree/locked/inside.txt", std::string(9000, 'i'));
    temp.write("tree/later/z.txt", "z");
    for (const char* folder : {"tree", "tree/later"}) ::chmod((temp / folder).c_str(), 0755);
    for (const char* file : {"tree/a.txt", "tree/later/z.txt"}) ::chmod((temp / file).c_str(), 0644);
    ::chmod((temp / "tree/locked").c_str(), 0);
    EXPECT_EQ(reachAsOtherUser(temp, temp / "tree"), (Reach{allocated(file) + allocated(temp / "tree/later/z.txt"), 1, 0}));
    EXPECT_EQ(reachAsOtherUser(temp, temp / "tree/locked"), (Reach{0, 1, 0}));
}

TEST(DirectorySizerTest, OtherAppsDataIsSkippedWithoutTheFullScope) {
    TempFolder scratch;  // keeps nothing; the data lives in the sandbox home
    std::string container = homeFolder() + "/Library/Containers/com.example.app";
    std::string file = container + "/Data/file.bin";
    std::filesystem::create_directories(container + "/Data");
    { std::ofstream(file) << std::string(10000, 'c'); }

    Log::clearRecent();
    EXPECT_EQ(DirectorySizer::reach("~/Library/Containers/com.example.app", kUnprotectedOnly, {}), (Reach{0, 1, 0}));
    auto lines = Log::recent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].category, "disk");
    EXPECT_EQ(lines[0].level, LogLevel::debug);
    EXPECT_EQ(lines[0].message, "skipped <private> — another app's data, outside this scan's reach");
    EXPECT_EQ(DirectorySizer::reach(container, kFull, {}), (Reach{allocated(file), 0, 0}));
    std::filesystem::remove_all(homeFolder() + "/Library/Containers");
}

TEST(DirectorySizerTest, MountedVolumesInsideAFolderAreNotEntered) {
    TempFolder temp;
    std::string kept = temp.write("tree/kept.bin", std::string(8000, 'k'));
    temp.write("tree/mnt/remote/huge.bin", std::string(40000, 'r'));
    temp.write("mounts/proc/self/mountinfo", "22 1 259:2 / / rw - ext4 /dev/root rw\n"
                                             "90 22 0:48 / " + temp.path() + "/tree/mnt/remote rw - fuse.sshfs a@b:/ rw\n");
    DirectorySizer::setMountTableRoot(temp / "mounts");
    // Reached through a link to the folder, the mount point is still known.
    std::string viaLink = temp.symlink("alias", temp / "tree");
    EXPECT_EQ(DirectorySizer::reach(temp / "tree", kFull, {}), (Reach{allocated(kept), 0, 0}));
    EXPECT_EQ(DirectorySizer::reach(viaLink + "/", kFull, {}), (Reach{allocated(kept), 0, 0}));
    DirectorySizer::setMountTableRoot("");
    EXPECT_GT(DirectorySizer::reach(temp / "tree", kFull, {})->bytes, allocated(kept));
}

TEST(DirectorySizerTest, ABeaconHearsEvery64EntriesAndTheRestAtTheEnd) {
    TempFolder temp;
    std::string folder = manyFiles(temp, "many", 200);
    auto beacon = std::make_shared<ScanBeacon>();
    auto reach = DirectorySizer::reach(folder, kFull, {beacon, 7});
    ASSERT_TRUE(reach);
    auto state = beacon->snapshot();
    EXPECT_EQ(state.sequence, 1 + 3);  // the start, then after 64, 128 and 192 entries
    EXPECT_EQ(state.walked, 200);
    EXPECT_EQ(state.bytes.at(7), reach->bytes);
    EXPECT_EQ(state.order, std::vector<int>{7});
    EXPECT_EQ(state.places.at(7).folder, folder);
    EXPECT_TRUE(state.places.at(7).file && state.places.at(7).file->starts_with("f"));

    // The hand bound to the thread is the one several paths are sized with.
    auto second = std::make_shared<ScanBeacon>();
    ScanBeacon::HandScope scope({second, 2});
    temp.write("one/a", "a");
    auto sizes = DirectorySizer::reaches({folder, temp / "one", folder}, kFull);
    ASSERT_EQ(sizes.size(), 2u);  // the repeated path is sized once
    EXPECT_EQ(sizes.at(folder), *reach);
    EXPECT_EQ(second->snapshot().walked, 201);
}

TEST(DirectorySizerTest, AWalkStopEndsAWalkAtItsNextCheck) {
    TempFolder temp;
    std::string large = manyFiles(temp, "large", 130);
    std::string smallFolder = manyFiles(temp, "small", 20);
    WalkStop stop;
    stop.stop();
    EXPECT_FALSE(DirectorySizer::reach(large, kFull, {}, &stop));
    EXPECT_TRUE(DirectorySizer::reach(smallFolder, kFull, {}, &stop));  // never reached a check
    std::stop_source source;
    source.request_stop();
    EXPECT_FALSE(DirectorySizer::reach(large, kFull, {}, nullptr, source.get_token()));
    // The serial form stops at the first stopped walk and leaves the rest out.
    EXPECT_TRUE(DirectorySizer::reaches({large}, kFull, source.get_token()).empty());
}

// Holds a beacon's lock from another thread so walks that report to it wait.
class BeaconHold {
public:
    explicit BeaconHold(std::shared_ptr<ScanBeacon> beacon) {
        holder_ = std::jthread([this, beacon] {
            beacon->withState([this](ScanBeacon::State&) {
                held_.count_down();
                release_.wait();
            });
        });
        held_.wait();
    }
    void release() { release_.count_down(); }
    ~BeaconHold() {
        if (!released_) release();
    }

private:
    std::latch held_{1};
    std::latch release_{1};
    bool released_ = false;
    std::jthread holder_;
};

bool waitFor(const std::function<bool()>& condition) {
    for (int attempt = 0; attempt < 2000; ++attempt) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

TEST(DirectorySizerTest, OneParallelSizingAtATimeAndCancelledPathsAreLeftOut) {
    TempFolder temp;
    std::vector<std::string> large{manyFiles(temp, "a", 150), manyFiles(temp, "b", 150)};
    std::string tiny = manyFiles(temp, "c", 3);
    auto beacon = std::make_shared<ScanBeacon>();
    std::stop_source cancel;
    std::map<std::string, Reach> first;
    {
        BeaconHold hold(beacon);
        std::jthread parallel([&] {
            ScanBeacon::HandScope scope({beacon, 1});
            first = DirectorySizer::reaches({large[0], large[1], tiny}, kFull, cancel.get_token());
        });
        ASSERT_TRUE(waitFor([] { return DirectorySizer::parallelSizingRunning(); }));

        // Meanwhile another request is sized on this thread, in full.
        temp.write("d/x", "x");
        auto meanwhile = DirectorySizer::reaches({temp / "d", tiny}, kFull);
        EXPECT_EQ(meanwhile.size(), 2u);
        EXPECT_TRUE(DirectorySizer::parallelSizingRunning());

        cancel.request_stop();
        hold.release();
    }
    EXPECT_FALSE(DirectorySizer::parallelSizingRunning());
    // The two large walks reach a stop check and are left out, not reported
    // as empty. The tiny one never reaches a check: it is there in full when
    // its walk had started before the stop, else it is left out as well.
    EXPECT_FALSE(first.contains(large[0]));
    EXPECT_FALSE(first.contains(large[1]));
    EXPECT_LE(first.size(), 1u);
    if (first.contains(tiny)) {
        EXPECT_EQ(first.at(tiny), (Reach{3 * allocated(tiny + "/f0"), 0, 0}));
    }

    // Without a stop every path is there.
    auto all = DirectorySizer::reaches({large[0], large[1], tiny}, kFull, std::stop_token{});
    EXPECT_EQ(all.size(), 3u);
    EXPECT_FALSE(DirectorySizer::parallelSizingRunning());
}

}  // namespace
}  // namespace directorySizerTest
}  // namespace vantry

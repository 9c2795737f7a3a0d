#include "HelperRowsFixture.h"

#include "support/MountSandbox.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

// The helper's rows of the data-safety list about mounts and about folders
// that change while it removes: the daemon runs for real, in the test's
// private mount namespace where a row needs mounts.
namespace vantry::test::helperRows {
namespace helperMountRowsTest {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The daemon admits only a client executable owned by root or by itself.
void requireAdmissibleClient() {
    struct stat facts {};
    if (::stat(ownExecutable().c_str(), &facts) == 0 && facts.st_uid != 0 && facts.st_uid != ::geteuid()) {
        throw SandboxSkip{"this test binary's owner is not mapped into the user namespace"};
    }
}

ProbeClient connectTo(const DaemonProcess& daemon) {
    requireAdmissibleClient();
    auto client = ProbeClient::connect(daemon.socketPath());
    if (!client) throw std::runtime_error("the daemon did not start");
    return std::move(*client);
}

class HelperMountRowsTest : public ::testing::Test {
protected:
    HelperMountRowsTest() : root_(folder_) {}

    TempFolder folder_;
    RootFiles root_;
    TempFolder home_;  // a user's home outside the helper's places
};

// Inside each folder the helper removes lies one mount and files of its
// own: the walk stops at the mount, keeps what lies past it, says the folder
// was not removed, and deletes the rest.
TEST_F(HelperMountRowsTest, TheWalkStopsAtEveryMountInsideAFolder) {
    home_.write("Documents/report.pdf", "mine");
    home_.write("Documents/work/notes.txt", "notes");
    root_.file("/Library/Caches/elsewhere/theirs", "same disk");
    struct Case {
        const char* folder;
        const char* mounted;  // what the mount shows, relative to the folder
    };
    const Case cases[] = {{"/Library/Caches/with-tmpfs", "disk/on-tmpfs"},
                          {"/Library/Caches/with-same-disk", "bound/theirs"},
                          {"/Library/Caches/with-documents", "docs/report.pdf"}};
    for (const auto& item : cases) {
        root_.file(std::string(item.folder) + "/local/a", "a");
        root_.file(std::string(item.folder) + "/b", "b");
    }
    root_.file("/Library/Caches/plain/c", "c");
    const std::string tmpfs = root_.make("/Library/Caches/with-tmpfs/disk");
    const std::string sameDisk = root_.make("/Library/Caches/with-same-disk/bound");
    const std::string documents = root_.make("/Library/Caches/with-documents/docs");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        SandboxChecks check;
        if (!mountTmpfs(tmpfs) || !bindMount(root_.real("/Library/Caches/elsewhere"), sameDisk) ||
            !bindMount(home_ / "Documents", documents)) {
            return std::string("cannot mount");
        }
        root_.file("/Library/Caches/with-tmpfs/disk/on-tmpfs", "tmpfs");
        const auto before = treeOf(home_.path());
        DaemonProcess daemon(folder_);
        auto client = connectTo(daemon);
        std::vector<std::string> request{"/Library/Caches/plain"};
        for (const auto& item : cases) request.push_back(item.folder);
        auto records = removeByPath(client, DaemonOperation::removeSystemCachePaths, request);
        check(removedWithoutProblem(records["/Library/Caches/plain"]), "a folder without a mount was not removed");
        for (const auto& item : cases) {
            const std::string folder = item.folder;
            check(records[folder].value("removed", true) == false,
                  folder + " was reported as removed: " + records[folder].dump());
            check(root_.exists(folder + "/" + item.mounted), folder + ": what lies past the mount was removed");
            check(!root_.exists(folder + "/local") && !root_.exists(folder + "/b"),
                  folder + ": the rest of the folder stayed");
        }
        check(readFile(root_.real("/Library/Caches/elsewhere/theirs")) == "same disk", "the bound folder changed");
        check(treeOf(home_.path()) == before, "the Documents changed");
        return check.failures();
    });
}

// Makes `data/file` in whichever of the two names is the real folder now,
// through a descriptor of that folder, so the fixture never writes through
// the link.
void refill(const std::string& first, const std::string& second) {
    for (const auto& name : {first, second}) {
        int folder = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0) continue;
        ::mkdirat(folder, "data", 0755);
        int data = ::openat(folder, "data", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (data >= 0) {
            int file = ::openat(data, "file", O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (file >= 0) ::close(file);
            ::close(data);
        }
        ::close(folder);
    }
}

// A cache item that is a link to the Documents, an ancestor that is one when
// the request arrives, and a folder on the way swapped with such a link 1,500
// times while removals of it run: nothing in the Documents is ever removed.
TEST_F(HelperMountRowsTest, LinksToTheDocumentsNeverLeadARemovalThere) {
    home_.write("Documents/report.pdf", "mine");
    home_.write("Documents/data/file", "mine too");
    home_.write("Documents/thesis/ch1.tex", "chapter");
    const auto before = treeOf(home_.path());
    DaemonProcess daemon(folder_);
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);

    root_.make("/Library/Caches");
    root_.link("/Library/Caches/item", home_ / "Documents");
    root_.link("/Library/Caches/ancestor", home_ / "Documents/thesis");
    auto records = removeByPath(*client, DaemonOperation::removeSystemCachePaths,
                                {"/Library/Caches/item", "/Library/Caches/item/", "/Library/Caches/item/report.pdf",
                                 "/Library/Caches/ancestor/ch1.tex"});
    EXPECT_EQ(records.size(), 4u);
    EXPECT_TRUE(refusedWithWords(records["/Library/Caches/ancestor/ch1.tex"]));
    EXPECT_TRUE(refusedWithWords(records["/Library/Caches/item/report.pdf"]));
    ASSERT_EQ(treeOf(home_.path()), before);

    const std::string app = root_.make("/Library/Caches/app");
    const std::string swap = root_.link("/Library/Caches/swap", home_ / "Documents");
    refill(app, swap);
    std::atomic<bool> inFlight = false;
    std::atomic<bool> done = false;
    std::atomic<int> swaps = 0;
    std::thread swapper([&] {
        while (swaps < 1500) {
            if (!inFlight) continue;
            if (::renameat2(AT_FDCWD, app.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE) == 0) ++swaps;
        }
        done = true;
    });
    int requests = 0;
    while (!done) {
        inFlight = true;
        auto answers = removeByPath(*client, DaemonOperation::removeSystemCachePaths,
                                    {"/Library/Caches/app/data/file", "/Library/Caches/app/data",
                                     "/Library/Caches/swap/data", "/Library/Caches/app"});
        inFlight = false;
        ++requests;
        ASSERT_EQ(answers.size(), 4u) << "request " << requests;
        ASSERT_EQ(treeOf(home_.path()), before) << "after request " << requests << ", swap " << swaps;
        if (!fs::exists(app) && !fs::is_symlink(app)) fs::create_directory(app);
        if (!fs::exists(swap) && !fs::is_symlink(swap)) fs::create_directory(swap);
        refill(app, swap);
    }
    swapper.join();
    EXPECT_EQ(swaps, 1500);
    EXPECT_EQ(treeOf(home_.path()), before);
}

// The target is bind-mounted over with the user's keys at the moment the
// helper, having resolved it, first opens it: the helper's permission to
// open waits on the test (a fanotify permission mark), which mounts first.
TEST_F(HelperMountRowsTest, ATargetReplacedByAMountAfterItsResolveIsRefused) {
    home_.write(".ssh/id_ed25519", "private key");
    home_.write(".ssh/known_hosts", "hosts");
    const std::string target = root_.make("/Library/Caches/target");
    root_.file("/Library/Caches/target/old", "old");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        SandboxChecks check;
        const auto before = treeOf(home_.path());
        DaemonProcess daemon(folder_);
        auto client = connectTo(daemon);
        int watch = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
        if (watch < 0) throw SandboxSkip{"fanotify permission events are not available here"};
        if (::fanotify_mark(watch, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_ONDIR, AT_FDCWD, target.c_str()) != 0) {
            ::close(watch);
            throw SandboxSkip{"cannot watch the target's opens"};
        }
        std::atomic<bool> stop = false;
        std::atomic<bool> mounted = false;
        std::thread gate([&] {
            alignas(fanotify_event_metadata) char buffer[4096];
            while (!stop) {
                pollfd entry{watch, POLLIN, 0};
                if (::poll(&entry, 1, 50) <= 0) continue;
                ssize_t got = ::read(watch, buffer, sizeof buffer);
                if (got <= 0) continue;
                auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
                for (; FAN_EVENT_OK(event, got); event = FAN_EVENT_NEXT(event, got)) {
                    if (event->pid == daemon.pid() && !mounted) mounted = bindMount(home_ / ".ssh", target);
                    fanotify_response answer{event->fd, FAN_ALLOW};
                    if (::write(watch, &answer, sizeof answer) != sizeof answer) stop = true;
                    if (event->fd >= 0) ::close(event->fd);
                }
            }
        });
        auto records = removeByPath(client, DaemonOperation::removeSystemCachePaths, {"/Library/Caches/target"});
        stop = true;
        gate.join();
        ::close(watch);
        const json record = records["/Library/Caches/target"];
        check(mounted, "the helper never opened the target after resolving it");
        check(refusedWithWords(record), "the replaced target was not refused: " + record.dump());
        check(record.value("problem", std::string()).find("changed") != std::string::npos,
              "the refusal does not say the item changed: " + record.dump());
        check(treeOf(home_.path()) == before, "the keys changed");
        ::umount2(target.c_str(), MNT_DETACH);
        check(root_.exists("/Library/Caches/target/old"), "the original target was removed after all");
        return check.failures();
    });
}

}  // namespace
}  // namespace helperMountRowsTest
}  // namespace vantry::test::helperRows

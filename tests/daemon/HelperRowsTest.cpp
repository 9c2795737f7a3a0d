#include "HelperRowsFixture.h"

#include "privileged/DaemonRequest.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/time.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

// The helper's rows of the data-safety list that need no mounts: who may
// speak to it, what it makes of bytes that are not a request, and which
// places its removals and measurements refuse.
namespace vantry::test::helperRows {
namespace helperRowsTest {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A daemon of the test's own, and the app's connection to it.
class HelperRowsTest : public ::testing::Test {
protected:
    HelperRowsTest() : root_(folder_), daemon_(folder_), app_(ProbeClient::connect(daemon_.socketPath())) {}

    // The app is still answered on the connection it had all along.
    bool appServed() {
        auto reply = app_ ? app_->call(DaemonOperation::ping) : std::nullopt;
        return reply && reply->value("text", "") == "16";
    }

    TempFolder folder_;
    RootFiles root_;
    DaemonProcess daemon_;
    std::optional<ProbeClient> app_;
};

// A raw connection: sends the bytes (then ends its side when asked) and
// gives what comes back before the daemon closes; nothing when the daemon
// keeps the connection open.
std::optional<std::string> bytesBeforeClose(const std::string& socketPath, std::string_view bytes, bool endWriting) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) ::close(fd);
        return std::nullopt;
    }
    while (!bytes.empty()) {
        ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) break;  // closed while we were still sending
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    if (endWriting) ::shutdown(fd, SHUT_WR);
    std::string received;
    std::optional<std::string> answer;
    while (true) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 10'000) <= 0) break;
        char buffer[4096];
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            received.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0 || errno == ECONNRESET) answer = received;
        break;
    }
    ::close(fd);
    return answer;
}

TEST_F(HelperRowsTest, AnyOtherClientIsClosedWithoutAReplyByteWhileTheAppIsServed) {
    ASSERT_TRUE(appServed());
    // A copy of the allowed program at another path.
    const std::string copy = folder_ / "elsewhere/Vantry";
    fs::create_directories(fs::path(copy).parent_path());
    fs::copy_file(ownExecutable(), copy);
    ::chmod(copy.c_str(), 0755);
    EXPECT_EQ(runProbe(copy, daemon_.socketPath()), 3) << "a copy at another path was answered";
    EXPECT_TRUE(appServed());

    // An interpreter speaking the protocol well: it ends with 0 only when
    // not a byte came back.
    if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no python3 here";
    const std::string script = writeScript(folder_, "client.py", R"(import socket, struct, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.connect(sys.argv[1])
payload = b'{"seq":1,"op":"pingWithReply:","args":{}}'
got = b""
try:
    # Closed before the frame was all sent is closed without a reply too.
    s.sendall(struct.pack(">I", len(payload)) + payload)
    while True:
        chunk = s.recv(4096)
        if not chunk:
            break
        got += chunk
except (BrokenPipeError, ConnectionResetError):
    pass
sys.exit(0 if got == b"" else 1)
)");
    const std::string command = "/usr/bin/python3 " + script + " " + daemon_.socketPath();
    EXPECT_EQ(std::system(command.c_str()), 0) << "python3 read reply bytes";
    EXPECT_TRUE(daemon_.waitForLog("not an allowed executable"));
    EXPECT_TRUE(appServed()) << "the app lost its helper";
}

// Bytes that are no request, each on a connection of its own, every one
// naming a file the helper may remove: the connection closes after one
// refusal reply (none for a frame that never arrived whole) and the file
// stays.
TEST_F(HelperRowsTest, MalformedInputIsClosedWithNothingRemoved) {
    ASSERT_TRUE(appServed());
    const std::string op = "removeSystemCachePathsWithPaths:reply:";
    const std::string victim = "/Library/Caches/victim";
    auto request = [&](const std::string& opText, const std::string& args) {
        return encodeFrame(R"({"seq":1,"op":")" + opText + R"(","args":)" + args + "}");
    };
    const std::string paths = R"({"paths":[")" + victim + R"("]})";
    std::string deep = R"({"paths":[")" + victim + R"("],"deep":)";
    deep += std::string(10'000, '[') + std::string(10'000, ']') + "}";
    const std::string whole = request(op, paths);
    struct Case {
        const char* name;
        std::string bytes;
        bool endWriting = false;
    };
    const Case cases[] = {
        {"length 0", std::string("\0\0\0\0", 4)},
        {"length 2^31", std::string("\x80\0\0\0", 4) + whole},
        {"length 2^32-1", std::string("\xff\xff\xff\xff", 4) + whole},
        {"a truncated frame", whole.substr(0, whole.size() - 5), true},
        {"invalid UTF-8", request(op, R"({"paths":[")" + victim + R"(","/Library/Caches/)" + "\xc3\x28" + R"("]})")},
        {"a JSON array", encodeFrame(R"([{"seq":1,"op":")" + op + R"(","args":)" + paths + "}]")},
        {"an unknown operation", request("removeEverythingWithPaths:reply:", paths)},
        {"a NUL in the operation", request(op + "\\u0000", paths)},
        {"a NUL inside the operation", request("removeSystemCachePathsWithPaths:\\u0000reply:", paths)},
        {"nesting 10,000 deep", request(op, deep)},
        {"a number among the paths", request(op, R"({"paths":[")" + victim + R"(",1]})")},
        {"a null among the paths", request(op, R"({"paths":[")" + victim + R"(",null]})")},
        {"paths as one string", request(op, R"({"paths":")" + victim + R"("})")},
        {"paths as an object", request(op, R"({"paths":{"a":")" + victim + R"("}})")},
    };
    for (const auto& [name, bytes, endWriting] : cases) {
        root_.file(victim + "/inner", "keep");
        auto received = bytesBeforeClose(daemon_.socketPath(), bytes, endWriting);
        ASSERT_TRUE(received) << name << ": the connection stayed open";
        if (endWriting) {
            EXPECT_EQ(*received, "") << name;
        } else {
            FrameDecoder decoder(kMaxReplyFrameBytes);
            decoder.append(*received);
            auto frame = decoder.next();
            ASSERT_TRUE(frame && *frame) << name << ": no whole reply";
            EXPECT_EQ(nlohmann::json::parse(**frame, nullptr, false).value("refusal", ""), "malformed") << name;
            EXPECT_FALSE(decoder.holdsPartialFrame()) << name << ": more than one reply";
        }
        EXPECT_TRUE(root_.exists(victim + "/inner")) << name << ": the file was removed";
        EXPECT_TRUE(appServed()) << name << ": the app lost its helper";
    }
    // The same request, well formed, is answered and removes: the cases above
    // failed for their bytes alone.
    auto reply = bytesBeforeClose(daemon_.socketPath(), whole, true);
    EXPECT_TRUE(reply && !reply->empty());
    EXPECT_FALSE(root_.exists(victim));
}

TEST_F(HelperRowsTest, AuditTrailsAndClimbingPathsAreRefusedBesideAnOldLog) {
    ASSERT_TRUE(app_);
    const std::vector<std::string> kept{"/var/log/journal/abc/system.journal", "/var/log/wtmp", "/var/log/btmp",
                                        "/var/log/lastlog", "/var/log/faillog", "/var/log/audit/audit.log"};
    for (const auto& path : kept) root_.file(path, "trail");
    root_.file("/etc/passwd", "root:x:0:0::/root:/bin/sh\n");
    root_.file("/var/log/syslog.4.gz", "old");
    // Rotated days ago: the helper's own rule takes no log written in the last day.
    const auto old = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - std::chrono::hours(24 * 9));
    const timeval stamps[2] = {{old, 0}, {old, 0}};
    ASSERT_EQ(::utimes(root_.real("/var/log/syslog.4.gz").c_str(), stamps), 0);
    root_.file("/Library/Caches/old/file", "old");
    root_.make("/Library/Caches/app");
    auto logs = removeByPath(*app_, DaemonOperation::removeSystemLogPaths,
                             {"/var/log/journal", "/var/log/wtmp", "/var/log/btmp", "/var/log/lastlog",
                              "/var/log/faillog", "/var/log/audit", "/var/log/../../etc/passwd",
                              "/var/log/syslog.4.gz"});
    for (const char* path : {"/var/log/journal", "/var/log/wtmp", "/var/log/btmp", "/var/log/lastlog",
                             "/var/log/faillog", "/var/log/audit", "/var/log/../../etc/passwd"}) {
        EXPECT_TRUE(refusedWithWords(logs[path])) << path << " " << logs[path].dump();
    }
    EXPECT_TRUE(removedWithoutProblem(logs["/var/log/syslog.4.gz"])) << logs["/var/log/syslog.4.gz"].dump();
    EXPECT_FALSE(root_.exists("/var/log/syslog.4.gz"));
    for (const auto& path : kept) EXPECT_EQ(readFile(root_.real(path)), "trail") << path;

    auto caches = removeByPath(*app_, DaemonOperation::removeSystemCachePaths,
                               {"/Library/Caches/../../etc/passwd", "/Library/Caches/app/../../../etc/passwd",
                                "/Library/Caches/old"});
    EXPECT_TRUE(refusedWithWords(caches["/Library/Caches/../../etc/passwd"]));
    EXPECT_TRUE(refusedWithWords(caches["/Library/Caches/app/../../../etc/passwd"]));
    EXPECT_TRUE(removedWithoutProblem(caches["/Library/Caches/old"]));
    EXPECT_FALSE(root_.exists("/Library/Caches/old"));
    EXPECT_EQ(readFile(root_.real("/etc/passwd")), "root:x:0:0::/root:/bin/sh\n");
}

TEST_F(HelperRowsTest, ALinkInATreeAndALinkedAppFolderLeaveTheirTargets) {
    ASSERT_TRUE(app_);
    TempFolder outside;
    outside.write("precious/file", "keep");
    outside.write("note", "keep");
    outside.write("Real.app/Contents/MacOS/Real", "app");
    outside.write("RealSupport/data", "data");
    const auto before = treeOf(outside.path());
    root_.file("/Library/Caches/tree/own/file");
    root_.link("/Library/Caches/tree/own/to-folder", outside / "precious");
    root_.link("/Library/Caches/tree/to-file", outside / "note");
    root_.make("/Applications");
    root_.link("/Applications/Tool.app", outside / "Real.app");
    root_.make("/Library/Application Support");
    root_.link("/Library/Application Support/Tool", outside / "RealSupport");

    auto tree = removeByPath(*app_, DaemonOperation::removeSystemCachePaths, {"/Library/Caches/tree"});
    EXPECT_TRUE(removedWithoutProblem(tree["/Library/Caches/tree"])) << tree["/Library/Caches/tree"].dump();
    EXPECT_FALSE(root_.exists("/Library/Caches/tree"));

    auto app = removeByPath(*app_, DaemonOperation::removeAppBundles, {"/Applications/Tool.app"}, true);
    EXPECT_TRUE(refusedWithWords(app["/Applications/Tool.app"])) << app["/Applications/Tool.app"].dump();
    auto support =
        removeByPath(*app_, DaemonOperation::removeSupportPaths, {"/Library/Application Support/Tool"}, true);
    EXPECT_TRUE(refusedWithWords(support["/Library/Application Support/Tool"]));
    EXPECT_TRUE(fs::is_symlink(root_.real("/Applications/Tool.app")));
    EXPECT_TRUE(fs::is_symlink(root_.real("/Library/Application Support/Tool")));
    EXPECT_EQ(treeOf(outside.path()), before);
}

TEST_F(HelperRowsTest, TrashItemsNotTheCallersOwnAreRefusedBesideItsOwn) {
    ASSERT_TRUE(app_);
    if (!runningAsRoot()) GTEST_SKIP() << "another user's Trash needs root";
    root_.writePasswd();
    const std::string trash = "/home/caller/.local/share/Trash";
    root_.file(trash + "/files/mine", "mine");
    root_.file(trash + "/info/mine.trashinfo", "[Trash Info]\nPath=/home/caller/mine\n");
    TempFolder outside;
    outside.write("dir/inner", "keep");
    outside.write("Trash/old", "keep");
    const auto before = treeOf(outside.path());
    root_.link(trash + "/files/linked", outside / "dir");
    root_.make("/Users/ann");
    root_.link("/Users/ann/.Trash", outside / "Trash");
    root_.file("/home/other/.local/share/Trash/files/theirs", "theirs");
    ASSERT_EQ(::chown(root_.real("/home/other").c_str(), 4242, 4242), 0);

    const std::vector<std::string> refused{trash + "/files/linked/inner", "/Users/ann/.Trash/old",
                                           "/home/other/.local/share/Trash/files/theirs", trash + "/files", trash};
    std::vector<std::string> request = refused;
    request.push_back(trash + "/files/mine");
    auto records = removeByPath(*app_, DaemonOperation::removeTrashItems, request);
    for (const auto& path : refused) EXPECT_TRUE(refusedWithWords(records[path])) << path << records[path].dump();
    EXPECT_TRUE(removedWithoutProblem(records[trash + "/files/mine"])) << records[trash + "/files/mine"].dump();
    EXPECT_FALSE(root_.exists(trash + "/files/mine"));
    EXPECT_FALSE(root_.exists(trash + "/info/mine.trashinfo"));
    EXPECT_EQ(treeOf(outside.path()), before);
    EXPECT_TRUE(fs::is_symlink(root_.real(trash + "/files/linked")));
    EXPECT_TRUE(fs::is_symlink(root_.real("/Users/ann/.Trash")));
    EXPECT_EQ(readFile(root_.real("/home/other/.local/share/Trash/files/theirs")), "theirs");
    EXPECT_TRUE(root_.exists(trash + "/files"));
}

TEST_F(HelperRowsTest, OtherUsersPlacesAndTheRootsAreRefusedBesideTheCallersOwn) {
    ASSERT_TRUE(app_);
    if (!runningAsRoot()) GTEST_SKIP() << "another user's folders need root";
    root_.writePasswd();
    root_.file("/Users/bob/Library/Application Support/Tool/data", "theirs");
    root_.file("/var/folders/zz/yy/C/com.apple.metal/shader", "theirs");
    root_.file("/home/other/Library/Caches/org.x/file", "theirs");
    for (const char* anchor : {"/Users/bob", "/var/folders/zz/yy", "/home/other"}) {
        ASSERT_EQ(::chown(root_.real(anchor).c_str(), 4242, 4242), 0);
    }
    root_.file("/Library/Application Support/Mine/data");
    root_.file("/home/caller/Library/Caches/org.x/file");
    root_.file("/var/folders/ab/cd/C/com.apple.metal/shader");

    auto support = removeByPath(*app_, DaemonOperation::removeSupportPaths,
                                {"/Users/bob/Library/Application Support/Tool", "/Library/Application Support",
                                 "/home/other/Library/Caches/org.x", "/home/other", "/home",
                                 "/Library/Application Support/Mine", "/home/caller/Library/Caches/org.x"},
                                true);
    for (const char* path : {"/Users/bob/Library/Application Support/Tool", "/Library/Application Support",
                             "/home/other/Library/Caches/org.x", "/home/other", "/home"}) {
        EXPECT_TRUE(refusedWithWords(support[path])) << path << support[path].dump();
    }
    EXPECT_TRUE(removedWithoutProblem(support["/Library/Application Support/Mine"]));
    EXPECT_TRUE(removedWithoutProblem(support["/home/caller/Library/Caches/org.x"]));
    auto gpu = removeByPath(*app_, DaemonOperation::removeGPUShaderCachePaths,
                            {"/var/folders/zz/yy/C/com.apple.metal", "/var/folders/ab/cd/C/com.apple.metal"});
    EXPECT_TRUE(refusedWithWords(gpu["/var/folders/zz/yy/C/com.apple.metal"]));
    EXPECT_TRUE(removedWithoutProblem(gpu["/var/folders/ab/cd/C/com.apple.metal"]));
    EXPECT_EQ(readFile(root_.real("/Users/bob/Library/Application Support/Tool/data")), "theirs");
    EXPECT_EQ(readFile(root_.real("/var/folders/zz/yy/C/com.apple.metal/shader")), "theirs");
    EXPECT_EQ(readFile(root_.real("/home/other/Library/Caches/org.x/file")), "theirs");
    EXPECT_TRUE(root_.exists("/Library/Application Support"));
    EXPECT_FALSE(root_.exists("/Library/Application Support/Mine"));
    EXPECT_FALSE(root_.exists("/home/caller/Library/Caches/org.x"));

    auto reply = app_->call(DaemonOperation::measurePrivilegedPaths,
                            {{"paths", {"/home", "/home/other", "/Users/bob", "/home/caller"}}});
    ASSERT_TRUE(reply);
    std::map<std::string, json> measured;
    for (const auto& record : (*reply)["data"]) measured[record.value("path", "")] = record;
    for (const char* path : {"/home", "/home/other", "/Users/bob"}) {
        EXPECT_EQ(measured[path].value("refused", false), true) << path << measured[path].dump();
        EXPECT_EQ(measured[path].value("fileCount", -1), 0) << path;
    }
    EXPECT_EQ(measured["/home/caller"].value("refused", true), false) << measured["/home/caller"].dump();
}

TEST_F(HelperRowsTest, AMoveToTheTrashIsRefusedAndTheItemKept) {
    ASSERT_TRUE(app_);
    root_.file("/Applications/Tool.app/Contents/MacOS/Tool", "app");
    root_.file("/Library/Application Support/Tool/data", "data");
    struct Case {
        DaemonOperation operation;
        const char* path;
        const char* inside;
    };
    for (const auto& [operation, path, inside] :
         {Case{DaemonOperation::removeAppBundles, "/Applications/Tool.app", "/Contents/MacOS/Tool"},
          Case{DaemonOperation::removeSupportPaths, "/Library/Application Support/Tool", "/data"}}) {
        auto records = removeByPath(*app_, operation, {path}, false);
        EXPECT_TRUE(refusedWithWords(records[path])) << path << records[path].dump();
        EXPECT_TRUE(root_.exists(std::string(path) + inside)) << path;
    }
}

}  // namespace
}  // namespace helperRowsTest
}  // namespace vantry::test::helperRows

/*
 * Checks how a crash report is condensed into a short record and how the finder picks the report
 * to offer. body() and header() build the JSON of a well-formed report, report() joins them into
 * file content, and the tests alter copies to break one thing at a time. The finder tests either
 * write such files into temporary folders with chosen modification times or script what
 * coredumpctl prints. Ages are counted back from one fixed time per test, so the age limit can be
 * checked without waiting.
 */
#include "feedback/FeedbackCrashFinder.h"
#include "feedback/FeedbackCrashReport.h"

#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <utime.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace vantry {
namespace feedbackCrashReportTest {
namespace {

using Clock = std::chrono::system_clock;
using nlohmann::json;

// Builds a quiet thread with one frame and a triggered one with `frames` frames. Frame 1 has only
// an image offset while the others have a symbol, and one image is known by name, the other by
// identifier, so both ways of writing a frame occur. faultingThread is 7, past the end of the two
// threads, which forces the choice to fall on the triggered flag.
json body(int frames = 3) {
    json threads = json::array();
    json stack = json::array();
    for (int i = 0; i < frames; ++i) {
        if (i == 1) stack.push_back({{"imageIndex", 0}, {"imageOffset", 4096}});
        else stack.push_back({{"imageIndex", 1}, {"symbol", "doWork"}, {"symbolLocation", 12}});
    }
    threads.push_back({{"frames", json::array({{{"imageIndex", 0}, {"imageOffset", 1}}})}});
    threads.push_back({{"triggered", true}, {"frames", stack}});
    return {{"procName", "vantry"},
            {"bundleInfo", {{"CFBundleIdentifier", "com.vantry.app"}, {"CFBundleShortVersionString", "1.4"}}},
            {"exception", {{"type", "EXC_BAD_ACCESS"}, {"signal", "SIGSEGV"}, {"subtype", "KERN_INVALID_ADDRESS"}}},
            {"termination", {{"namespace", "SIGNAL"}, {"code", 11}}},
            {"faultingThread", 7},
            {"threads", threads},
            {"usedImages", json::array({{{"name", "vantry"}}, {{"CFBundleIdentifier", "libcore"}}})}};
}

json header() {
    return {{"app_name", "Vantry"}, {"timestamp", "2026-12-18 10:12:33.00 +0000"}, {"app_version", "1.4"},
            {"build_version", "77"}, {"os_version", "Debian 12"}, {"bundleID", "com.vantry.app"}};
}

// dump() without an indent writes no line breaks and escapes those inside strings, so the header
// is exactly the first line and the body the rest.
std::string report(const json& h, const json& b) { return h.dump() + "\n" + b.dump(); }

TEST(FeedbackCrashReportTest, AReportCondensesIntoItsSevenFields) {
    const auto record = FeedbackCrashReport::condenseReport(report(header(), body()), Clock::now());
    ASSERT_TRUE(record);
    // The header's app_name wins over the body's procName, which here differs only in case. The
    // time below loses its seconds and zone.
    EXPECT_EQ(record->process, "Vantry");
    EXPECT_EQ(record->occurred, "2026-12-18 10:12");
    EXPECT_EQ(record->version, "1.4 (77)");
    EXPECT_EQ(record->osVersion, "Debian 12");
    EXPECT_EQ(record->exception, "EXC_BAD_ACCESS (SIGSEGV) \u00B7 KERN_INVALID_ADDRESS");
    EXPECT_EQ(record->termination, "SIGNAL 11");
    // faultingThread 7 of 2 threads: the triggered one.
    EXPECT_EQ(record->frames, (std::vector<std::string>{"0  libcore  doWork + 12", "1  vantry  + 4096",
                                                       "2  libcore  doWork + 12"}));
    const std::vector<std::string> lines = record->transcriptLines();
    EXPECT_EQ(lines.front(), "Crash: 2026-12-18 10:12");
    EXPECT_EQ(lines[1], "What stopped: Vantry \u00B7 1.4 (77) \u00B7 Debian 12");
    // The empty line goes with the frames: a record without frames has none in its transcript, as
    // a later test checks.
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(FeedbackCrashReport::fromJson(record->toJson()), record);
}

TEST(FeedbackCrashReportTest, ReportsThatAreNotOursOrNameNoExceptionYieldNothing) {
    // The identifier stands in both the header and the body, so both are changed; otherwise one of
    // them would still name this app.
    json foreign = body();
    foreign["bundleInfo"]["CFBundleIdentifier"] = "org.other.app";
    json foreignHeader = header();
    foreignHeader["bundleID"] = "org.other.app";
    EXPECT_FALSE(FeedbackCrashReport::condenseReport(report(foreignHeader, foreign), Clock::now()));

    json noType = body();
    // The signal alone is not enough: without an exception type there is no record.
    noType["exception"] = {{"signal", "SIGABRT"}};
    EXPECT_FALSE(FeedbackCrashReport::condenseReport(report(header(), noType), Clock::now()));
    EXPECT_FALSE(FeedbackCrashReport::condenseReport("not json at all", Clock::now()));

    // One object without a header line serves as both.
    json single = body();
    // The time goes into the body itself here. There is no app_name either, so the process name
    // comes from procName.
    single["timestamp"] = "2026-01-02 03:04:05";
    const auto whole = FeedbackCrashReport::condenseReport(single.dump(), Clock::now());
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->occurred, "2026-01-02 03:04");
    EXPECT_EQ(whole->process, "vantry");
}

TEST(FeedbackCrashReportTest, FieldsAndTheTranscriptStayWithinTheirBounds) {
    json b = body(120);
    // The 150 letters and 50 spaces fill exactly 200 bytes, so the two-byte character starts right
    // behind the limit checked below.
    b["exception"]["type"] = std::string(150, 'x') + std::string(50, ' ') + "\xC3\xA9" + std::string(100, 'y');
    // This index is valid and names the thread with the 120 frames, so the limit of 40 frames is
    // really put to use.
    b["faultingThread"] = 1;
    json h = header();
    h["os_version"] = "   ";
    const auto record = FeedbackCrashReport::condenseReport(report(h, b), Clock::now());
    ASSERT_TRUE(record);
    EXPECT_LE(record->exception.size(), 200u);
    EXPECT_EQ(record->osVersion, "");
    EXPECT_LE(record->frames.size(), 40u);
    EXPECT_LE(record->transcriptByteCount(), 4096u);

    // A cut never splits a character.
    EXPECT_EQ(cleanedCrashField("ab\xC3\xA9", 3), "ab");
    // The carriage return and the line feed each become one space, hence two in the middle, while
    // the outer spaces are trimmed.
    EXPECT_EQ(cleanedCrashField(" one\r\ntwo ", 200), "one  two");

    // No thread triggered and no faulting index: no frames, and no empty line.
    json quiet = body();
    quiet.erase("faultingThread");
    quiet["threads"][1]["triggered"] = false;
    const auto still = FeedbackCrashReport::condenseReport(report(header(), quiet), Clock::now());
    ASSERT_TRUE(still);
    EXPECT_TRUE(still->frames.empty());
    for (const std::string& line : still->transcriptLines()) EXPECT_FALSE(line.empty());
}

class FeedbackCrashFinderTest : public ::testing::Test {
protected:
    // Writes a file below the root and sets its access and modification times to `written`. utime
    // takes whole seconds, so the fraction is dropped; tests that rely on order keep their files
    // at least half an hour apart.
    std::string place(const std::string& folder, const std::string& name, const std::string& content,
                      Clock::time_point written) {
        const std::string path = root_.write(folder + "/" + name, content);
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(written.time_since_epoch()).count();
        struct utimbuf times {static_cast<time_t>(seconds), static_cast<time_t>(seconds)};
        ::utime(path.c_str(), &times);
        return path;
    }
    FeedbackCrashFinder finder() const {
        FeedbackCrashFinder f;
        f.directories = {root_ / "user", root_ / "system"};
        return f;
    }
    test::TempFolder root_;
    // Read once per test, so the file times and the search refer to the same instant.
    const Clock::time_point now_ = Clock::now();
};

TEST_F(FeedbackCrashFinderTest, OnlyFreshReportFilesNamedForTheAppCount) {
    using namespace std::chrono_literals;
    const std::string good = report(header(), body());
    // Files 13 and 15 days old lie on either side of the age limit. The others that must drop out
    // differ in extension, letter case, a leading dot or size.
    place("user", "Vantry-1.ips", good, now_ - 13 * 24h);
    place("user", "Vantry-old.ips", good, now_ - 15 * 24h);
    place("user", "Vantry-1.crash", good, now_);
    place("user", "Vantry.IPS", good, now_);
    place("user", "vantry-1.ips", good, now_);
    place("user", ".Vantry-hidden.ips", good, now_);
    place("system", "com.vantry.bellows-1.ips", good, now_ - 1h);
    // One byte over the size limit, and new enough that its age cannot be what rules it out.
    place("system", "Vantry-big.ips", std::string(FeedbackCrashFinder::kMaxReportBytes + 1, ' '), now_);
    std::vector<std::string> names;
    for (const auto& candidate : finder().candidates(now_)) {
        names.push_back(std::filesystem::path(candidate.path).filename().string());
    }
    // The order is newest first across both folders: the system file is 1 hour old, the user file
    // 13 days.
    EXPECT_EQ(names, (std::vector<std::string>{"com.vantry.bellows-1.ips", "Vantry-1.ips"}));
}

TEST_F(FeedbackCrashFinderTest, TheNewestReportThatCondensesIsOffered) {
    using namespace std::chrono_literals;
    json older = body();
    older["procName"] = "older";
    json h = header();
    // Without app_name the process name comes from procName, so the value "older" shows which file
    // was used.
    h.erase("app_name");
    place("user", "Vantry-a.ips", report(h, older), now_ - 2h);
    place("user", "Vantry-b.ips", "{broken", now_ - 1h);
    json foreign = body();
    foreign["bundleInfo"]["CFBundleIdentifier"] = "org.other";
    json foreignHeader = h;
    foreignHeader["bundleID"] = "org.other";
    // Both newer files yield no record: this one, 30 minutes old, belongs to another app, and the
    // one from 1 hour ago is broken JSON. The search has to go on to the file from 2 hours ago.
    place("user", "VantryClone.ips", report(foreignHeader, foreign), now_ - 30min);
    const auto found = finder().latest(now_);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->process, "older");

    FeedbackCrashFinder empty;
    empty.directories = {root_ / "missing-1", root_ / "missing-2"};
    // Folders that do not exist count as empty and raise no error.
    EXPECT_FALSE(empty.latest(now_));
}

TEST_F(FeedbackCrashFinderTest, CoreDumpsOfTheAppAreReadThroughCoredumpctlWithTheHomeTakenOut) {
    using namespace std::chrono_literals;
    auto runner = std::make_shared<test::FakeCommandRunner>();
    // The start time is part of the scripted arguments, so it must be worked out as the finder
    // does: 14 days before now_, in whole seconds. The crash time in the listing is in
    // microseconds instead.
    const auto since = std::chrono::duration_cast<std::chrono::seconds>((now_ - 14 * 24h).time_since_epoch());
    const auto crashed = std::chrono::duration_cast<std::chrono::microseconds>((now_ - 1h).time_since_epoch());
    // The second entry has a pid that is not a number. It must be passed over without spoiling the
    // first one.
    runner->answer("coredumpctl",
                   {"--no-pager", "--json=short", "--since=@" + std::to_string(since.count()), "list", "/usr/bin/vantry"},
                   {R"([{"time":)" + std::to_string(crashed.count()) +
                        R"(,"pid":4242,"uid":1000,"sig":6,"exe":"/usr/bin/vantry"},{"pid":"odd"}])",
                    "", 0});
    // The pid from the listing selects this second call. Its output holds two stack traces, and
    // only the frames of the first, thread 4242, may end up in the record.
    runner->answer("coredumpctl", {"--no-pager", "info", "COREDUMP_PID=4242"},
                   {"           PID: 4242 (vantry)\n"
                    "        Signal: 6 (ABRT)\n"
                    "       Package: vantry/1.4-1\n"
                    "       Message: Process 4242 (vantry) of user 1000 dumped core.\n"
                    "                \n"
                    "                Stack trace of thread 4242:\n"
                    "                #0  0x00007f1c2e4a raise (libc.so.6 + 0x3c4ac)\n"
                    "                #1  0x00005581aa10 n/a (/home/ann/build/vantry + 0x1234)\n"
                    "                \n"
                    "                Stack trace of thread 4243:\n"
                    "                #0  0x00007f1c2e4b poll (libc.so.6 + 0x10)\n",
                    "", 0});
    FeedbackCrashFinder finder;
    finder.runner = runner;
    finder.executables = {"/usr/bin/vantry"};
    finder.home = "/home/ann";
    const auto found = finder.latest(now_);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->process, "vantry");
    EXPECT_EQ(found->exception, "SIGABRT (6)");
    EXPECT_EQ(found->version, "1.4-1");
    // Frame 1 has no symbol, so its offset is shown in decimal, 0x1234 = 4660, and its image path
    // shrinks to the file name.
    EXPECT_EQ(found->frames, (std::vector<std::string>{"0  libc.so.6  raise", "1  vantry  + 4660"}));
    for (const std::string& line : found->transcriptLines()) EXPECT_EQ(line.find("/home/ann"), std::string::npos);

    // Without coredumpctl on the machine nothing is found, and only one run is tried.
    auto absent = std::make_shared<test::FakeCommandRunner>();
    finder.runner = absent;
    // Two executables would normally ask for two listings, so a single call shows that the search
    // gives up after the first failed run.
    finder.executables = {"/usr/bin/vantry", "/usr/libexec/vantry/com.vantry.bellows"};
    EXPECT_FALSE(finder.latest(now_));
    EXPECT_EQ(absent->calls().size(), 1u);
}

TEST(FeedbackCrashFinderHomeTest, OnlyTheHomeAsAWholePathBecomesATilde) {
    // /home/anna starts with the same letters but goes on with another one, so it stays. The last
    // path is replaced because the text ends right after it.
    EXPECT_EQ(withoutHomeFolder("/home/ann/x and /home/anna/y and /home/ann", "/home/ann"),
              "~/x and /home/anna/y and ~");
}

}  // namespace
}  // namespace feedbackCrashReportTest
}  // namespace vantry

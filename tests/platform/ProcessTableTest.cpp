#include "platform/ProcessTable.h"

#include "support/SleepingChild.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace vantry {
namespace processTableTest {
namespace {

const std::string kTree = std::string(VANTRY_TEST_DATA_DIR) + "/processes/proc-basic";

std::string nul(std::initializer_list<std::string> strings) {
    std::string joined;
    for (const auto& text : strings) {
        joined += text;
        joined += '\0';
    }
    return joined;
}

TEST(ProcessTableTest, ReadsTheRecordedTableInKernelOrder) {
    ProcessTable table(kTree);
    auto records = table.readProcessTable();
    std::vector<pid_t> pids;
    for (const auto& record : records) pids.push_back(record.pid);
    // 1402 has a stat but no status any more: it ended mid-read.
    EXPECT_EQ(pids, (std::vector<pid_t>{1, 2, 812, 1400, 1401}));
    EXPECT_EQ(table.listAllPids(), (std::vector<pid_t>{1, 2, 812, 1400, 1401, 1402}));

    auto node = std::find_if(records.begin(), records.end(), [](const KProc& r) { return r.pid == 1400; });
    ASSERT_NE(node, records.end());
    EXPECT_EQ(node->ppid, 812);
    EXPECT_EQ(node->uid, 1001u) << "the effective id, not the real one";
    EXPECT_EQ(node->comm, "node");
    EXPECT_FALSE(node->translated);
    EXPECT_EQ(node->startTime, 250000u);
    const long ticks = ProcessTable::clockTicksPerSecond();
    ASSERT_TRUE(node->startedAt.has_value());
    auto expectedStart = std::chrono::duration<double>(1700000000.0 + 250000.0 / static_cast<double>(ticks));
    EXPECT_NEAR(std::chrono::duration<double>(node->startedAt->time_since_epoch()).count(), expectedStart.count(),
                1e-3);
    ASSERT_TRUE(node->task.has_value());
    EXPECT_EQ(node->task->residentBytes, 204800u * 1024);
    EXPECT_EQ(node->task->cpuTimeNs, 5000ull * 1'000'000'000ull / static_cast<std::uint64_t>(ticks));
    ASSERT_TRUE(node->usage.has_value());
    EXPECT_EQ(node->usage->pageins, 321u);
    EXPECT_EQ(node->usage->footprintBytes, (150000u + 10240u) * 1024);
    EXPECT_FALSE(node->usage->wakeups.has_value()) << "Linux has no wake-up counter";

    auto odd = std::find_if(records.begin(), records.end(), [](const KProc& r) { return r.pid == 812; });
    EXPECT_EQ(odd->comm, "my (odd) app");
    EXPECT_EQ(odd->ppid, 1);

    auto kernelThread = std::find_if(records.begin(), records.end(), [](const KProc& r) { return r.pid == 2; });
    EXPECT_EQ(kernelThread->task->residentBytes, 0u);
    EXPECT_EQ(kernelThread->usage->footprintBytes, 0u);
    EXPECT_TRUE(kernelThread->kernelThread) << "PF_KTHREAD in the stat flags";
    EXPECT_FALSE(node->kernelThread);
}

// A kernel thread is read from its stat alone: it runs as root with no memory
// of its own, so its status is never asked for. Any other process without a
// status still reads as gone.
TEST(ProcessTableTest, AKernelThreadIsReadFromItsStatAlone) {
    test::TempFolder root;
    root.write("stat", "cpu 1 2 3 4\nbtime 1700000000\n");
    // 2129984 holds PF_KTHREAD (0x200000); 4194560 does not.
    root.write("7/stat", "7 (kworker/0:1) I 2 0 0 0 -1 2129984 0 0 0 0 4 9 0 0 20 0 1 0 90 0 0\n");
    root.write("8/stat", "8 (ended) S 1 8 8 0 -1 4194560 0 0 0 0 4 9 0 0 20 0 1 0 95 0 0\n");
    ProcessTable table(root.path());
    const auto records = table.readProcessTable();
    ASSERT_EQ(records.size(), 1u);
    const KProc& worker = records.front();
    EXPECT_EQ(worker.pid, 7);
    EXPECT_EQ(worker.ppid, 2);
    EXPECT_EQ(worker.uid, 0u);
    EXPECT_TRUE(worker.kernelThread);
    EXPECT_EQ(worker.startTime, 90u);
    ASSERT_TRUE(worker.task && worker.usage);
    EXPECT_EQ(worker.task->residentBytes, 0u);
    EXPECT_EQ(worker.task->cpuTimeNs, 13ull * 1'000'000'000ull / static_cast<std::uint64_t>(ProcessTable::clockTicksPerSecond()));
    EXPECT_EQ(worker.usage->footprintBytes, 0u);
    EXPECT_FALSE(table.readProcess(8).has_value());
}

// A held kernel thread's stat is read again only once its runs have moved:
// runs that stayed say it has not run since. Without runs to go by (no file,
// a kernel that keeps none, files not held) and for any other process, each
// read is the stat's.
TEST(ProcessTableTest, AHeldKernelThreadIsReadAgainOnlyOnceItHasRun) {
    constexpr const char* kWorker = "2129984";  // PF_KTHREAD
    constexpr const char* kProgram = "4194560";
    struct Step {
        int utime;
        const char* runs;  // the schedstat, nullptr for none
        int seen;          // the utime the read shows
    };
    const struct Case {
        const char* name;
        const char* flags;
        bool held;
        std::vector<Step> steps;
    } cases[] = {
        // The first read learns it is a kernel thread, the second pairs the
        // runs with the stat read after them; from then on the runs decide.
        {"asleep, then ran", kWorker, true,
         {{4, "1000 0 5\n", 4}, {40, "1000 0 5\n", 40}, {400, "1000 0 5\n", 40}, {500, "1000 0 6\n", 500},
          {600, "1000 0 6\n", 500}, {700, "2000 0 6\n", 700}}},
        {"a kernel that keeps no run statistics", kWorker, true,
         {{4, "0 0 0\n", 4}, {40, "0 0 0\n", 40}, {400, "0 0 0\n", 400}}},
        {"no runs to read", kWorker, true, {{4, nullptr, 4}, {40, nullptr, 40}, {400, nullptr, 400}}},
        {"files not held", kWorker, false, {{4, "1000 0 5\n", 4}, {40, "1000 0 5\n", 40}, {400, "1000 0 5\n", 400}}},
        {"a program, not a kernel thread", kProgram, true,
         {{4, "1000 0 5\n", 4}, {40, "1000 0 5\n", 40}, {400, "1000 0 5\n", 400}}},
    };
    const long ticks = ProcessTable::clockTicksPerSecond();
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        test::TempFolder root;
        root.write("stat", "cpu 1 2 3 4\nbtime 1700000000\n");
        root.write("7/status", "Name:\tworker\nUid:\t0\t0\t0\t0\nVmRSS:\t  100 kB\nRssAnon:\t  50 kB\nVmSwap:\t  0 kB\n");
        ProcessTable table(root.path());
        ProcessFiles files;
        for (std::size_t index = 0; index < entry.steps.size(); ++index) {
            const Step& step = entry.steps[index];
            SCOPED_TRACE("read " + std::to_string(index + 1));
            root.write("7/stat", "7 (worker) I 2 0 0 0 -1 " + std::string(entry.flags) + " 0 0 0 0 " +
                                     std::to_string(step.utime) + " 0 0 0 20 0 1 0 90 0 0\n");
            if (step.runs) root.write("7/schedstat", step.runs);
            auto record = ProcessFolder(table, 7, entry.held ? &files : nullptr).record(std::nullopt);
            ASSERT_TRUE(record && record->task);
            EXPECT_EQ(record->task->cpuTimeNs,
                      static_cast<std::uint64_t>(step.seen) * (1'000'000'000ull / static_cast<std::uint64_t>(ticks)));
        }
    }
}

// A held kernel thread that has not run keeps its record, but its start is
// dated again from a boot time that moved (the wall clock was set).
TEST(ProcessTableTest, AKeptKernelThreadRecordTakesTheBootTimeItIsReadWith) {
    test::TempFolder root;
    root.write("7/stat", "7 (worker) I 2 0 0 0 -1 2129984 0 0 0 0 4 0 0 0 20 0 1 0 90 0 0\n");
    root.write("7/schedstat", "1000 0 5\n");
    ProcessTable table(root.path());
    ProcessFiles files;
    const auto startAt = [](std::int64_t boot) {
        const double seconds = static_cast<double>(boot) + 90.0 / static_cast<double>(ProcessTable::clockTicksPerSecond());
        return std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
    };
    for (const std::int64_t boot : {1700000000, 1700000000, 1700000000, 1700000100, 1700000100}) {
        SCOPED_TRACE(boot);
        auto record = ProcessFolder(table, 7, &files).record(boot);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->comm, "worker");
        EXPECT_TRUE(record->kernelThread);
        EXPECT_EQ(record->startedAt, startAt(boot));
    }
    EXPECT_FALSE(ProcessFolder(table, 7, &files).record(std::nullopt)->startedAt.has_value());
}

TEST(ProcessTableTest, PathsAndDirectoriesFailSoft) {
    ProcessTable table(kTree);
    EXPECT_EQ(table.readExecutablePath(1400), "/usr/bin/node");
    EXPECT_EQ(table.readExecutablePath(812), "/opt/odd/app") << "the kernel's deleted mark is not part of the path";
    EXPECT_EQ(table.readExecutablePath(2), "");
    EXPECT_EQ(table.readExecutablePath(99999), "");
    EXPECT_EQ(table.readWorkingDirectory(1400), "/home/ada/shop");
    EXPECT_EQ(table.readWorkingDirectory(2), std::nullopt);
    EXPECT_EQ(table.readRealUid(1400), 1000u);
    EXPECT_FALSE(table.readProcess(1402).has_value());
    EXPECT_EQ(table.bootTime(), 1700000000);
    EXPECT_EQ(table.readControlGroup(1401), "/system.slice/postgresql.service") << "the unified hierarchy's line";
    EXPECT_TRUE(table.readControlGroup(1400).ends_with("/app-gnome-org.gnome.TextEditor-4242.scope"));
    EXPECT_EQ(table.readControlGroup(2), "");

    ProcessTable missing("/nonexistent-proc-root");
    EXPECT_TRUE(missing.readProcessTable().empty());
    EXPECT_TRUE(missing.listAllPids().empty());
}

TEST(ProcessTableTest, ArgumentsKeepOnlyKeyNamesAndWipeTheEnvironment) {
    ProcessTable table(kTree);
    std::vector<char> buffer;
    auto arguments = table.readProcessArguments(1400, buffer);
    EXPECT_EQ(arguments.text, "node /home/ada/shop/node_modules/.bin/vite --port 5173");
    auto names = arguments.apiKeyNames;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"OPENAI_API_KEY", "openai_api_key"}));
    ASSERT_GE(buffer.size(), 65536u);
    std::string_view bytes(buffer.data(), buffer.size());
    EXPECT_EQ(bytes.find("sk-recorded"), std::string_view::npos);
    EXPECT_EQ(bytes.find("HOME="), std::string_view::npos);

    EXPECT_EQ(table.readProcessArguments(2, buffer), ProcessArguments{});
    EXPECT_EQ(table.readProcessArguments(4242, buffer), ProcessArguments{});
}

TEST(ProcessTableTest, ParseArguments) {
    struct Case {
        std::string name;
        std::string cmdline;
        std::string environment;
        std::string text;
        std::vector<std::string> names;
    };
    std::string manyStrings;
    for (int i = 0; i < 800; ++i) manyStrings += "V" + std::to_string(i) + "=x" + '\0';
    std::vector<Case> cases = {
        {"no arguments still reads the environment", "", nul({"GROQ_API_KEY=x"}), "", {"GROQ_API_KEY"}},
        {"invalid UTF-8 and empty arguments leave no gap", nul({"a", "", "b\xff", "c"}), "", "a c", {}},
        {"prefix or suffix is not a key name", "", nul({"MY_OPENAI_API_KEY=x", "OPENAI_API_KEY_2=y"}), "", {}},
        {"a name set twice is listed once", "", nul({"HF_TOKEN=1", "HF_TOKEN=2"}), "", {"HF_TOKEN"}},
        {"a 65-byte name is ignored", "", nul({std::string(65, 'A') + "=1", "XAI_API_KEY=2"}), "", {"XAI_API_KEY"}},
        {"no '=' is skipped", "", nul({"ANTHROPIC_API_KEY", "ANTHROPIC_API_KEY=1"}), "", {"ANTHROPIC_API_KEY"}},
        {"only 800 strings are examined", "", manyStrings + nul({"OPENAI_API_KEY=late"}), "", {}},
        {"a missing final NUL still ends the string", std::string("x\0y", 3), "", "x y", {}},
        {"case is ignored, the name kept as found", "", nul({"Gemini_Api_Key=1", "hf_token=2"}), "",
         {"Gemini_Api_Key", "hf_token"}},
        {"a name of a key's length that is none", "", nul({"OPENAI_API_KEZ=1", "openai_api_kez=2", "PATH=/bin"}), "", {}},
        // A dotless i upper-cases to I: two bytes become one.
        {"a name that upper-cases to a key", "", nul({"OPENA\xc4\xb1_API_KEY=1"}), "", {"OPENA\xc4\xb1_API_KEY"}},
    };
    for (const auto& c : cases) {
        auto parsed = ProcessTable::parseProcessArguments(c.cmdline, c.environment);
        EXPECT_EQ(parsed.text, c.text) << c.name;
        EXPECT_EQ(parsed.apiKeyNames, c.names) << c.name;
    }
}

TEST(ProcessTableTest, DescriptorsAndMappedFiles) {
    ProcessTable table(kTree);
    std::vector<std::pair<int, std::string>> seen;
    table.forEachOpenDescriptor(1400, [&](const OpenDescriptor& d) {
        seen.emplace_back(d.fd, d.path);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{
                        {0, "/dev/null"}, {1, "pipe:[1234]"}, {3, "/home/ada/shop/notes.md"}, {10, "socket:[99]"}}));
    int visits = 0;
    table.forEachOpenDescriptor(1400, [&](const OpenDescriptor&) { return ++visits < 2; });
    EXPECT_EQ(visits, 2);
    EXPECT_EQ(table.descriptorFlags(1400, 3), 0100001);
    EXPECT_EQ(table.descriptorFlags(1400, 7), std::nullopt);

    EXPECT_EQ(table.readMappedPaths(1400),
              (std::vector<std::string>{"/usr/bin/node", "/usr/bin/node", "/usr/lib/x86_64-linux-gnu/libc.so.6",
                                        "/home/ada/shop/cache file.db"}));
    EXPECT_EQ(table.readMappedPaths(1400, 2).size(), 2u);
}

TEST(ProcessTableTest, ReadsThisProcessForReal) {
    ProcessTable table;
    auto self = table.readProcess(::getpid());
    ASSERT_TRUE(self.has_value());
    EXPECT_EQ(self->ppid, ::getppid());
    EXPECT_EQ(self->uid, ::geteuid());
    EXPECT_GT(self->task->residentBytes, 0u);
    EXPECT_TRUE(self->startedAt.has_value());
    char own[4096];
    auto length = ::readlink("/proc/self/exe", own, sizeof own);
    ASSERT_GT(length, 0);
    EXPECT_EQ(table.readExecutablePath(::getpid()), std::string(own, static_cast<std::size_t>(length)));
}

// A table that lists what it is told lists that alone, in the kernel's
// order, once each, at every listing; a process it names is read from the
// kernel as ever, and one that has ended gives no record.
TEST(ProcessTableTest, AListingTableListsWhatItIsToldAndReadsTheKernel) {
    test::SleepingChild child;
    pid_t ended = 0;
    {
        test::SleepingChild gone;
        ended = gone.pid();
    }
    std::vector<pid_t> told{child.pid(), ::getpid(), 0, -4, child.pid(), ended};
    const ProcessTable table = ProcessTable::listing([&told] { return told; });
    std::vector<pid_t> expected{::getpid(), child.pid(), ended};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(table.listAllPids(), expected);
    EXPECT_TRUE(table.isKernelTable());
    std::vector<pid_t> read;
    for (const KProc& record : table.readProcessTable()) read.push_back(record.pid);
    EXPECT_EQ(read, (std::vector<pid_t>{std::min(::getpid(), child.pid()), std::max(::getpid(), child.pid())}));
    EXPECT_EQ(table.readProcess(child.pid())->ppid, ::getpid());
    told = {child.pid()};
    EXPECT_EQ(table.listAllPids(), std::vector<pid_t>{child.pid()});
}

// A process that ends once it is listed, before its files are read or after
// they were held for later reads: no record, and nothing of it stays held.
TEST(ProcessTableTest, AProcessGoneBeforeItsReadGivesNoRecordAndHoldsNothing) {
    ProcessTable table;
    const auto boot = table.bootTime();
    for (bool heldFirst : {false, true}) {
        SCOPED_TRACE(heldFirst ? "gone after its files were held" : "gone before its first read");
        ProcessFiles files;
        pid_t pid = 0;
        {
            test::SleepingChild child;
            pid = child.pid();
            if (heldFirst) {
                ProcessFolder folder(table, pid, &files);
                ASSERT_TRUE(folder.record(boot).has_value());
                // Read again, as a later tick does: everything it may hold is held.
                auto record = folder.record(boot);
                ASSERT_TRUE(record.has_value());
                EXPECT_EQ(record->pid, pid);
                EXPECT_EQ(folder.executablePath(), std::filesystem::canonical("/bin/sleep").string());
                EXPECT_EQ(files.held(), ProcessFiles::kMostHeld);
            }
        }  // ended and reaped
        ProcessFolder folder(table, pid, &files);
        EXPECT_FALSE(folder.record(boot).has_value());
        EXPECT_EQ(files.held(), 0);
        EXPECT_EQ(folder.executablePath(), "");
        EXPECT_FALSE(folder.workingDirectory().has_value());
    }
}

// A child of this test that waits for an order on a pipe, carries it out and
// answers when done: 'm' maps and touches 8 MiB, 'r' runs for 0.2 ms of
// processor time without touching a new page.
class ObedientChild {
public:
    ObedientChild() {
        int orders[2];
        int answers[2];
        if (::pipe(orders) != 0 || ::pipe(answers) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(orders[1]);
            ::close(answers[0]);
            char order = 0;
            while (::read(orders[0], &order, 1) == 1) {
                if (order == 'm') {
                    constexpr std::size_t size = 8u << 20;
                    void* pages = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                    if (pages != MAP_FAILED) ::memset(pages, 1, size);
                } else if (order == 'r') {
                    timespec start{}, now{};
                    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
                    do ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
                    while ((now.tv_sec - start.tv_sec) * 1'000'000'000L + (now.tv_nsec - start.tv_nsec) < 200'000L);
                }
                if (::write(answers[1], &order, 1) != 1) break;
            }
            ::_exit(0);
        }
        ::close(orders[0]);
        ::close(answers[1]);
        orders_ = orders[1];
        answers_ = answers[0];
    }
    ~ObedientChild() {
        if (orders_ >= 0) ::close(orders_);
        if (answers_ >= 0) ::close(answers_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    bool order(char what) {
        char answer = 0;
        return ::write(orders_, &what, 1) == 1 && ::read(answers_, &answer, 1) == 1 && answer == what;
    }

private:
    pid_t pid_ = -1;
    int orders_ = -1;
    int answers_ = -1;
};

// Held files re-read a process's status only when its stat or its main
// thread's runs show it may have changed.
TEST(ProcessTableTest, AnUnchangedProcessIsReadFromItsStatAndRunsAlone) {
    if (!std::filesystem::exists("/proc/self/schedstat")) GTEST_SKIP() << "this kernel keeps no schedstat";
    const struct {
        const char* name;
        char order;  // 0: nothing between the reads
        int statusReads;
        bool grows;
    } cases[] = {
        {"left asleep", 0, 2, false},
        {"ran without a new page", 'r', 3, false},
        {"mapped and touched 8 MiB", 'm', 3, true},
    };
    ProcessTable table;
    const auto boot = table.bootTime();
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        ObedientChild child;
        ASSERT_GT(child.pid(), 0);
        ASSERT_TRUE(child.order('r'));  // settled past what the fork left to fault
        ProcessFiles files;
        auto first = ProcessFolder(table, child.pid(), &files).record(boot);
        ASSERT_TRUE(first && first->task && first->usage);
        // The second read keeps what the next one compares with.
        ASSERT_TRUE(ProcessFolder(table, child.pid(), &files).record(boot));
        ASSERT_EQ(files.statusReads(), 2);
        if (entry.order) {
            ASSERT_TRUE(child.order(entry.order));
        }
        auto second = ProcessFolder(table, child.pid(), &files).record(boot);
        ASSERT_TRUE(second && second->task && second->usage);
        EXPECT_EQ(files.statusReads(), entry.statusReads);
        EXPECT_EQ(second->uid, ::geteuid());
        if (entry.grows) {
            EXPECT_GE(second->task->residentBytes, first->task->residentBytes + (8u << 20));
            EXPECT_GE(second->usage->footprintBytes, first->usage->footprintBytes + (8u << 20));
        } else {
            EXPECT_EQ(second->task->residentBytes, first->task->residentBytes);
            EXPECT_EQ(second->usage->footprintBytes, first->usage->footprintBytes);
        }
    }
}

}  // namespace
}  // namespace processTableTest
}  // namespace vantry

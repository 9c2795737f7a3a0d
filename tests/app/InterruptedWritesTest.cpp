#include "model/AuditLog.h"
#include "platform/PreferenceDomain.h"
#include "platform/PropertyList.h"
#include "processes/SuspensionManager.h"
#include "support/FileContents.h"
#include "support/InChild.h"
#include "support/SleepingChild.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>

// The app's settings, audit log and suspension registry while a writer of
// them is killed with SIGKILL at random moments: after every kill the file
// is there, whole, private and at least as new as the last write the writer
// saw land.
namespace vantry {
namespace interruptedWritesTest {
namespace {

using test::SleepingChild;
using test::TempFolder;

bool fileThere(const std::string& path) {
    struct stat facts {};
    return ::lstat(path.c_str(), &facts) == 0;
}

// "" when the file is a regular file of mode 0600, else what it is.
std::string privateFile(const std::string& path) {
    struct stat facts {};
    if (::lstat(path.c_str(), &facts) != 0) return path + " is missing";
    if (!S_ISREG(facts.st_mode)) return path + " is not a regular file";
    if ((facts.st_mode & 07777) != 0600) return path + " has mode " + std::to_string(facts.st_mode & 07777);
    return "";
}

// The writer's contents: `size` bytes the reader can recognise whole.
std::string padding(std::size_t size) { return std::string(size, 'p'); }

// One store: what a run left before the writer starts, the writer (made in
// the writer's process, one call per version, true when the write landed),
// and the judgement of the file as it lies on disk after a kill, given the
// newest version the writer saw land: "" when it holds.
struct Store {
    const char* name;
    std::function<void(const TempFolder&, std::size_t)> prepare;
    std::function<std::function<bool(int)>(const TempFolder&, std::size_t)> writer;
    std::function<std::string(const TempFolder&, std::size_t, int)> judge;
};

std::string settingsPath(const TempFolder& home) {
    return home / ("config/vantry/" + std::string(PreferenceDomain::kAppDomain) + ".plist");
}

std::function<bool(int)> settingsWriter(const TempFolder& home, std::size_t size) {
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    PreferenceDomain::resetAllForTesting();
    auto domain = PreferenceDomain::standard();
    domain->set("pad", PropertyValue(padding(size)));
    return [domain](int version) { return domain->set("version", PropertyValue(version)); };
}

std::string judgeSettings(const TempFolder& home, std::size_t size, int confirmed) {
    const std::string path = settingsPath(home);
    if (auto fault = privateFile(path); !fault.empty()) return fault;
    auto list = readPropertyListFile(path);
    if (!list || !list->isDictionary()) return "the settings file is torn";
    const auto& values = *list->asDictionary();
    auto pad = values.find("pad");
    auto version = values.find("version");
    if (pad == values.end() || pad->second != PropertyValue(padding(size))) return "the settings lost their contents";
    if (version == values.end() || !version->second.asInteger()) return "the settings lost their version";
    if (*version->second.asInteger() < confirmed) {
        return "the settings went back to version " + std::to_string(*version->second.asInteger()) + " from " +
               std::to_string(confirmed);
    }
    return "";
}

std::string auditPath(const TempFolder& home) { return home / "Vantry/audit.jsonl"; }

std::function<bool(int)> auditWriter(const TempFolder& home, std::size_t size) {
    auto log = std::make_shared<AuditLog>(auditPath(home));
    return [log, detail = padding(size)](int version) {
        log->record("removed", "v" + std::to_string(version), 0.0, false, detail);
        return true;
    };
}

// The newest record among the file's lines, each of which must be a whole
// record; -1 when none; nothing when a line is torn.
std::optional<int> newestRecord(const std::string& path, std::size_t size) {
    std::istringstream lines(test::contentsOf(path));
    int newest = -1;
    for (std::string line; std::getline(lines, line);) {
        auto record = nlohmann::json::parse(line, nullptr, false);
        if (!record.is_object() || record.value("detail", "") != padding(size)) return std::nullopt;
        const std::string label = record.value("label", "");
        if (!label.starts_with("v")) return std::nullopt;
        newest = std::max(newest, std::atoi(label.c_str() + 1));
    }
    return newest;
}

std::string judgeAudit(const TempFolder& home, std::size_t size, int confirmed) {
    const std::string path = auditPath(home);
    const std::string previous = home / "Vantry/audit.1.jsonl";
    if (auto fault = privateFile(path); !fault.empty()) return fault;
    if (test::contentsOf(path).empty() == false && test::contentsOf(path).back() != '\n') return "the audit log ends in a torn line";
    auto current = newestRecord(path, size);
    if (!current) return "the audit log holds a torn record";
    int newest = *current;
    if (fileThere(previous)) {
        if (auto fault = privateFile(previous); !fault.empty()) return fault;
        auto older = newestRecord(previous, size);
        if (!older) return "the previous audit log holds a torn record";
        newest = std::max(newest, *older);
    }
    if (newest < confirmed) return "the audit log lost record v" + std::to_string(confirmed);
    return "";
}

std::string registryPath(const TempFolder& home) { return home / "Vantry/suspended-processes.json"; }

// The entries a previous run left: as many as fill `size` bytes, of pids no
// process has.
const nlohmann::json& lastRunsEntries(std::size_t size) {
    static std::map<std::size_t, nlohmann::json> made;
    if (auto found = made.find(size); found != made.end()) return found->second;
    nlohmann::json& entries = made[size];
    entries = nlohmann::json::object();
    // Each entry takes its two numbers, two quotes, a colon and a comma.
    for (std::size_t index = 0, bytes = 2; bytes < size; ++index) {
        const std::string pid = std::to_string(2'000'000'000 + index);
        const std::uint64_t start = 1'000'000 + index;
        entries[pid] = start;
        bytes += pid.size() + std::to_string(start).size() + 4;
    }
    return entries;
}

std::string judgeRegistry(const TempFolder& home, std::size_t size, int) {
    const std::string path = registryPath(home);
    if (auto fault = privateFile(path); !fault.empty()) return fault;
    // The file takes one of a few forms again and again (with the paused
    // child and without): a form judged once needs no second reading.
    static std::map<std::string, std::string> judged;
    const std::string bytes = test::contentsOf(path);
    if (auto known = judged.find(bytes); known != judged.end()) return known->second;
    std::string& verdict = judged[bytes];
    auto stored = nlohmann::json::parse(bytes, nullptr, false);
    if (!stored.is_object()) return verdict = "the registry is torn";
    const auto& entries = lastRunsEntries(size);
    for (const auto& [pid, start] : entries.items()) {
        if (!stored.contains(pid) || stored[pid] != start) return verdict = "the registry lost the last run's pid " + pid;
    }
    return verdict = "";
}

// Spawned once per test: the process the registry's writer pauses and
// continues, one write each.
SleepingChild* pausedChild = nullptr;

std::function<bool(int)> registryWriter(const TempFolder& home, std::size_t) {
    auto registry = std::make_shared<SuspensionManager>(registryPath(home));
    return [registry](int version) {
        const pid_t pid = pausedChild->pid();
        return version % 2 == 1 ? registry->suspend(pid).has_value() : registry->resume(pid);
    };
}

const Store kStores[] = {
    {"settings", nullptr, settingsWriter, judgeSettings},
    {"auditLog", nullptr, auditWriter, judgeAudit},
    {"suspensionRegistry",
     [](const TempFolder& home, std::size_t size) {
         std::filesystem::create_directories(home / "Vantry");
         std::ofstream(registryPath(home)) << lastRunsEntries(size).dump();
         ::chmod(registryPath(home).c_str(), 0600);
     },
     registryWriter, judgeRegistry},
};

struct Case {
    Store store;
    std::size_t size;
    const char* sizeName;
};

void PrintTo(const Case& item, std::ostream* out) { *out << item.store.name << " " << item.sizeName; }

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const auto& store : kStores) {
        all.push_back({store, 16, "Tiny"});
        all.push_back({store, 64 * 1024, "64KiB"});
        all.push_back({store, 4 * 1024 * 1024, "4MiB"});
    }
    return all;
}

class InterruptedWritesTest : public ::testing::TestWithParam<Case> {};

TEST_P(InterruptedWritesTest, AWriterKilledMidWriteLeavesTheFileWholeAndCurrent) {
    const auto& [store, size, sizeName] = GetParam();
    TempFolder home;
    SleepingChild paused;
    pausedChild = &paused;
    if (store.prepare) store.prepare(home, size);
    // A whole first version, written by a run that ended.
    ASSERT_EQ(test::inChild([&] { return store.writer(home, size)(0) ? 0 : 1; }), 0);
    ASSERT_EQ(store.judge(home, size, 0), "");

    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(0, 5000);  // microseconds after a write landed
    int confirmed = 0;
    for (int kill = 0; kill < 200; ++kill) {
        int landed[2];
        ASSERT_EQ(::pipe(landed), 0);
        const int first = confirmed + 1;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(landed[0]);
            auto write = store.writer(home, size);
            // Tells each version that landed, then goes on until it is killed.
            for (int version = first;; ++version) {
                if (write(version) && ::write(landed[1], &version, sizeof version) != sizeof version) ::_exit(1);
            }
        }
        ::close(landed[1]);
        int version = 0;
        // Once one write has landed the next is under way.
        ASSERT_EQ(::read(landed[0], &version, sizeof version), static_cast<ssize_t>(sizeof version));
        confirmed = version;
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";
        while (::read(landed[0], &version, sizeof version) == static_cast<ssize_t>(sizeof version)) {
            confirmed = version;
        }
        ::close(landed[0]);
        const std::string fault = store.judge(home, size, confirmed);
        ASSERT_EQ(fault, "") << "after kill " << kill << " (version " << confirmed << " had landed)";
    }
    ::kill(paused.pid(), SIGCONT);
    pausedChild = nullptr;
}

INSTANTIATE_TEST_SUITE_P(EveryStoreAndSize, InterruptedWritesTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.store.name) + info.param.sizeName;
                         });

}  // namespace
}  // namespace interruptedWritesTest
}  // namespace vantry

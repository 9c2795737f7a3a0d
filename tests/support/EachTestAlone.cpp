#include "support/EachTestAlone.h"

#include "base/services/LaneDrain.h"
#include "platform/SystemRoot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace vantry::test {

namespace {

// Long enough for a test's last reading to end on a loaded machine.
constexpr int kDrainMilliseconds = 60'000;

struct ProcessState {
    std::vector<std::string> environment;  // "NAME=value", sorted
    std::string systemRoot;
    std::string workingFolder;
};

ProcessState current() {
    ProcessState state;
    for (char** entry = environ; entry && *entry; ++entry) state.environment.emplace_back(*entry);
    std::ranges::sort(state.environment);
    state.systemRoot = SystemRoot::root();
    char folder[PATH_MAX];
    if (::getcwd(folder, sizeof folder)) state.workingFolder = folder;
    return state;
}

std::string nameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The variables set, changed or gone between the two, by name.
std::string changedVariables(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::vector<std::string> names;
    std::vector<std::string> differing;
    std::ranges::set_symmetric_difference(before, after, std::back_inserter(differing));
    for (const auto& entry : differing) names.push_back(nameOf(entry));
    std::ranges::sort(names);
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::ostringstream said;
    for (const auto& name : names) said << (said.tellp() > 0 ? ", " : "") << name;
    return said.str();
}

void putBack(const std::vector<std::string>& environment) {
    std::vector<std::string> names;
    for (char** entry = environ; entry && *entry; ++entry) names.push_back(nameOf(*entry));
    for (const auto& name : names) ::unsetenv(name.c_str());
    for (const auto& entry : environment) {
        const auto equals = entry.find('=');
        ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
}

// A test runs after any other in one process, in any order: the work it put
// on the pools ends with it (a sandbox forked by the next test would count
// threads that are not there, and a thread count would see them go), and
// the environment, the system root and the working folder are as the test
// found them. What a test leaves changed fails it and is put back, so the
// tests after it are not changed too.
class EachTestAlone final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { before_ = current(); }

    void OnTestEnd(const ::testing::TestInfo&) override {
        if (!drainBackgroundWork(kDrainMilliseconds)) {
            ADD_FAILURE() << "work this test put on the pools still ran " << kDrainMilliseconds / 1000
                          << " s after it ended";
        }
        const ProcessState after = current();
        if (after.environment != before_.environment) {
            ADD_FAILURE() << "the test left the environment changed: "
                          << changedVariables(before_.environment, after.environment);
            putBack(before_.environment);
        }
        if (after.systemRoot != before_.systemRoot) {
            ADD_FAILURE() << "the test left the system root at \"" << after.systemRoot << "\"";
            SystemRoot::setForTesting(before_.systemRoot);
        }
        if (after.workingFolder != before_.workingFolder) {
            ADD_FAILURE() << "the test left the working folder at " << after.workingFolder;
            if (::chdir(before_.workingFolder.c_str()) != 0) {
                ADD_FAILURE() << "cannot go back to " << before_.workingFolder << ": " << std::strerror(errno);
            }
        }
    }

private:
    ProcessState before_;
};

}  // namespace

void keepEachTestAlone() {
    // End events reach the listeners last added first: these failures come
    // before the printer reports the test.
    ::testing::UnitTest::GetInstance()->listeners().Append(new EachTestAlone);
}

}  // namespace vantry::test

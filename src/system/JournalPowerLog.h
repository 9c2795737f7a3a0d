#pragma once

#include "base/Dates.h"
#include "platform/CommandRunner.h"
#include "platform/RepeatingFailure.h"
#include "system/PowerLog.h"
#include "system/SleepAssertions.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The power log of a Linux machine: sleep and wake from the systemd journal
// (systemd-sleep's "Entering sleep state" and "System returned from sleep
// state", logind's "The system will suspend/hibernate now!" and "Operation
// 'sleep' finished.") over the last 14 days, and the stretches logind's
// inhibitors held the machine awake, remembered from read to read. There
// are no dark wakes. A journal this user cannot read (or that is empty) gives
// the unknown reading.
class JournalPowerLog final : public PowerLogSampling {
public:
    static constexpr const char* kJournalctl = "/usr/bin/journalctl";
    static constexpr double kTimeoutSeconds = 20;
    static constexpr int kWindowDays = 14;

    struct Parts {
        std::shared_ptr<CommandRunner> runner = systemCommandRunner();
        std::function<Date()> clock = [] { return std::chrono::system_clock::now(); };
        // The sleep and idle inhibitors held now; nothing when logind cannot be asked.
        std::function<std::optional<std::vector<SleepAssertions::Holder>>()> inhibitors;
        // Put before the matches: a journal file or folder of its own (tests, benches).
        std::vector<std::string> journalSource;
    };

    explicit JournalPowerLog(Parts parts);
    PowerLogReading read() override;

    // The journalctl arguments for the entries since `since`.
    static std::vector<std::string> arguments(Date since, const std::vector<std::string>& journalSource);

    // One JSON object a line ("-o json"). Lines that are not such an object
    // or lack a date are skipped and counted in `unreadable`; `oldest` is the
    // first dated entry whatever it says; a sleep or wake repeating the one
    // before it (logind and systemd-sleep both speak) is kept once.
    static PowerLogReading parse(std::string_view jsonLines, std::size_t* unreadable = nullptr);

private:
    struct Stretch {
        std::string process;
        Date from{};
        Date to{};
    };

    std::vector<AssertionHold> heldStretches(Date now);

    Parts parts_;
    RepeatingFailure failures_;
    std::mutex mutex_;
    std::map<std::string, Stretch> stretches_;
};

}  // namespace vantry

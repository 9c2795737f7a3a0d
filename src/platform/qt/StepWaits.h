#pragma once

#include "platform/ToolEnding.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace vantry {

// Says on the control a user is looking at that its act still runs: once a
// step has run past a few seconds, what it waits for ("Waiting for systemctl
// to turn on backup.service…"), until the step ends or the next one
// begins. Every act that runs a tool and can take long watches its steps
// here, keyed by its control (a tool, a row, a task), so the words and the
// delay are the same everywhere. Main thread only, but for the hook.
class StepWaits final : public QObject {
    Q_OBJECT
public:
    // Shows the waiting sentence on `key`'s control, or takes it away
    // (nothing: the control's own words again).
    using Show = std::function<void(const std::string& key, const std::optional<std::string>& waiting)>;

    explicit StepWaits(Show show,
                       std::chrono::milliseconds after = std::chrono::milliseconds(
                           static_cast<int>(kWaitSaidAfterSeconds * 1000)),
                       QObject* parent = nullptr);

    // `key`'s act begins `step` now; what an earlier step said goes.
    void begin(const std::string& key, const ToolStep& step);
    // `key`'s act has ended, or runs no tool now; what it said goes.
    void end(const std::string& key);
    // The hook an engine's chain calls, on its own thread, as each of its
    // steps begins: one act of `key`, from now until its `end`. A step that
    // reaches the main thread after its act ended (a quick act's steps can
    // arrive after the act's end is told) says nothing.
    std::function<void(const ToolStep&)> hookFor(std::string key);

    // What `key`'s control is told now (main thread).
    std::optional<std::string> saying(const std::string& key) const;

private:
    struct Watch {
        std::uint64_t serial = 0;
        std::optional<std::string> said;
    };

    void beginOfAct(const std::string& key, const ToolStep& step, std::uint64_t act);

    Show show_;
    std::chrono::milliseconds after_;
    std::map<std::string, Watch> watches_;
    std::uint64_t serial_ = 0;
    // The act each key's hook belongs to now; none once it ended.
    std::map<std::string, std::uint64_t> acts_;
    std::uint64_t actSerial_ = 0;
};

}  // namespace vantry

#pragma once

#include "model/QuickToolID.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What a quick tool just did, as its caller reports it: a switch turned on
// or off (with a detail such as "Until 17:30"), a one-shot action done on
// some names, or a failure with its reason.
struct QuickToolOutcome {
    enum class Kind { switched, did, failed };
    QuickToolID tool = QuickToolID::awake;
    Kind kind = Kind::switched;
    bool on = false;
    std::optional<std::string> detail;
    std::vector<std::string> names;
    std::string reason;
    friend bool operator==(const QuickToolOutcome&, const QuickToolOutcome&) = default;
};

// A switch and whether it is on now.
struct QuickToolReading {
    QuickToolID tool = QuickToolID::awake;
    bool on = false;
    std::optional<std::string> detail;
};

// The quick tools' words (English source texts; the views translate them).
namespace QuickToolWords {

std::string title(QuickToolID tool);
// What the tool does, as a phrase ("keeps this computer from sleeping").
std::string hint(QuickToolID tool);
// Why the tool cannot act now.
std::string unavailableReason(QuickToolID tool);
std::string switchedOnSentence(QuickToolID tool, const std::optional<std::string>& detail);
std::string switchedOffSentence(QuickToolID tool);
std::string didSentence(QuickToolID tool, const std::vector<std::string>& names);
std::string failedSentence(QuickToolID tool, const std::string& reason);
std::string sentence(const QuickToolOutcome& outcome);
// The line about the tool under the pointer.
std::string pointingCaption(QuickToolID tool, bool on, const std::optional<std::string>& detail,
                            const std::optional<std::string>& reason);
std::string readingStateText(QuickToolID tool, const std::optional<std::string>& detail);
// What is switched on, from the readings of the switches.
std::string switchedOnSummary(const std::vector<QuickToolReading>& readings);

}  // namespace QuickToolWords

}  // namespace vantry

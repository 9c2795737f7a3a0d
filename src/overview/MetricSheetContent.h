#pragma once

#include "model/DesktopSection.h"
#include "overview/MetricTile.h"
#include "platform/ProcessControl.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantry {

// What a subject's button asks for. The builders only name it; the sheet
// attaches the call when it draws the button. Processes are named by the
// (pid, start time) read with the content, so a press acts on the very
// processes shown or on none.
namespace MetricSheetActions {
struct Pause {
    std::vector<ProcessToken> processes;
    friend bool operator==(const Pause&, const Pause&) = default;
};
struct Resume {
    std::vector<ProcessToken> processes;
    friend bool operator==(const Resume&, const Resume&) = default;
};
// Quits one process after the user confirms it by name.
struct Quit {
    ProcessToken process;
    std::string name;
    friend bool operator==(const Quit&, const Quit&) = default;
};
struct Navigate {
    DesktopSection section = DesktopSection::dashboard;
    friend bool operator==(const Navigate&, const Navigate&) = default;
};
// The desktop's backup settings.
struct OpenBackupSettings {
    friend bool operator==(const OpenBackupSettings&, const OpenBackupSettings&) = default;
};
}  // namespace MetricSheetActions

using MetricSheetAction = std::variant<MetricSheetActions::Pause, MetricSheetActions::Resume,
                                       MetricSheetActions::Quit, MetricSheetActions::Navigate,
                                       MetricSheetActions::OpenBackupSettings>;

// The explanation of one metric in plain words: the verdict and what it
// means, an optional large chart, the breakdown of the figure, the one item
// most responsible (with a button when something can be done about it),
// what is watched, where the figures come from and the page that shows more.
// Built afresh from the readings each time; a block with nothing in it is
// left empty and the sheet leaves it out.
struct MetricSheetContent {
    struct Chart {
        std::string label;
        MetricInstrument instrument;
        std::optional<std::string> value;
        std::optional<std::string> ceiling;
        std::vector<std::string> axis;  // oldest first; empty without a time axis
        std::optional<int> marked;
        std::optional<std::string> legend;
        friend bool operator==(const Chart&, const Chart&) = default;
    };
    struct Row {
        std::string id;
        std::string label;
        std::optional<std::string> value;
        std::optional<std::string> detail;
        bool aside = false;  // outside the figure the other rows divide up
        friend bool operator==(const Row&, const Row&) = default;
    };
    struct Subject {
        std::string title;
        std::optional<std::string> detail;
        std::optional<std::string> iconPath;
        std::optional<std::string> actionLabel;  // with `action`, or neither
        std::optional<MetricSheetAction> action;
        friend bool operator==(const Subject&, const Subject&) = default;
    };

    std::string cause;
    std::string consequence;
    std::optional<Chart> chart;
    std::optional<std::string> breakdownLabel;
    std::vector<Row> breakdown;
    std::optional<std::string> energyModeLabel;
    std::optional<std::string> subjectLabel;
    std::optional<Subject> subject;
    std::string about;
    std::string provenance;
    std::optional<std::string> linkTitle;

    friend bool operator==(const MetricSheetContent&, const MetricSheetContent&) = default;
};

// The content of the domains without a reading of their own: the tile's
// verdict, its subject's name, and a link to the page that shows more
// where there is one.
MetricSheetContent plainContent(const MetricTile& tile);

// The two ends of a time axis over `samples` readings `secondsPerSample`
// apart: "N MIN AGO" (or "JUST NOW" under half a minute) and "NOW".
std::vector<std::string> axisLabels(std::int64_t samples, double secondsPerSample);

// The page a sheet's link opens: the disk page for space and folders, the
// running apps for speed, devices for battery and devices, the network page
// for Wi-Fi and network while that page is switched on; none otherwise.
std::optional<DesktopSection> metricSheetDestination(MetricDomain domain, bool networkEnabled);

}  // namespace vantry

#pragma once

#include "model/CheckCategory.h"
#include "model/ScanCrumbs.h"

#include <functional>
#include <optional>
#include <string>

namespace vantry {

// Where a running job is reading now: the folder's crumbs, the item being
// read, the share done (clamped to 0...1 where it is shown) and whether the
// plate shows the job as active.
struct WorkingPlace {
    ScanCrumbs crumbs;
    std::optional<std::string> file;
    double fraction = 0;
    bool isWorking = false;

    friend bool operator==(const WorkingPlace&, const WorkingPlace&) = default;

    // The share as a whole percentage in the locale: a fraction that is not
    // a number counts as 0, and the value is clamped to 0...1 first.
    static std::string percentText(double fraction, const std::string& locale);
    // The crumbs present, joined by one space (not by "›").
    std::string crumbsText() const;
    // "Currently scanning: <crumbs>, <percent> done".
    std::string accessibilityLabel(const std::string& locale) const;
};

// A job in progress as the working views show it. An absent field leaves its
// part of the column out. Counts are in the job's own units.
struct WorkingReadoutsModel {
    std::optional<std::string> title;         // the shimmering heading
    std::optional<std::string> heroValue;     // the large figure, formatted
    std::optional<std::string> heroUnit;      // its unit
    std::optional<double> heroNumber;         // the number behind the figure (its digits roll)
    std::optional<std::string> heroTrailing;  // a caption after the figure
    std::optional<std::string> detail;        // a line under the progress
    std::optional<double> completed;          // work done
    std::optional<double> working;            // work in flight
    std::optional<double> total;              // all the work
    std::optional<std::string> ticker;        // a fast-changing line, shown only without a place
    std::optional<WorkingPlace> place;
    std::optional<std::string> placeLabel;  // caption over the place plate
    std::optional<std::string> placeFooterLeading;
    std::optional<std::string> placeFooterTrailing;
    std::optional<std::string> progressDescription;  // what the progress is read as; "Progress" when absent
    std::string stopTitle = "Stop";
    std::function<void()> onStop;  // empty: no Stop button

    // The counted progress: done and total, and the share in flight when
    // there is work in flight. A count that is negative or not a number
    // counts as absent, and done is held within 0...total.
    struct Counts {
        double done = 0;
        double total = 0;
        std::optional<double> inFlight;
    };
    std::optional<Counts> counts() const;

    // What stands under the figure: the counted progress when the counts are
    // known and the total is above 0; else a spinner when there is no figure
    // value; else nothing.
    enum class Progress { counted, spinner, none };
    Progress progress() const;

    bool showsFigure() const { return heroValue && heroUnit; }
    // The ticker line, only without a place and when it has text.
    bool showsTicker() const { return !place && ticker && !ticker->empty(); }
    // Under Reduce Motion the fast line reads "Reading files" instead.
    std::string tickerText(bool reduceMotion) const;
    std::string progressLabel() const { return progressDescription.value_or("Progress"); }

    // A running checkup: "Checking <computer name>", the checks done as the
    // figure "of <total> checks", a bar of done over the total (at least 1),
    // and, while a category is read, its title under the bar and
    // "Reading <title>" as the ticker.
    static WorkingReadoutsModel checkup(std::optional<CheckCategory> category, int done, int total,
                                        std::function<void()> stop);
    static WorkingReadoutsModel checkup(std::optional<CheckCategory> category, int done, int total,
                                        std::function<void()> stop, const std::string& computerName);
};

// What the working screen shows: the readouts' column without a trailing
// caption, work in flight, place captions or a description of the progress.
struct WorkingScreenContent {
    std::string title;
    std::optional<std::string> heroValue;
    std::optional<std::string> heroUnit;
    std::optional<double> heroNumber;
    std::optional<std::string> detail;
    std::optional<double> completed;
    std::optional<double> total;
    std::optional<std::string> ticker;
    std::optional<WorkingPlace> place;
    std::string stopTitle = "Stop";
    std::function<void()> onStop;
    bool isDetailRoot = false;  // the screen is a detail column's root and scrolls by itself

    WorkingReadoutsModel model() const;
};

}  // namespace vantry

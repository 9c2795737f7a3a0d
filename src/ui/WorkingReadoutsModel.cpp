#include "ui/WorkingReadoutsModel.h"

#include "platform/ComputerName.h"
#include "ui/ValueFormatting.h"
#include "base/CountWording.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

// A count that can be shown: finite and not negative.
std::optional<double> count(std::optional<double> value) {
    if (!value || !std::isfinite(*value) || *value < 0) return std::nullopt;
    return value;
}

}  // namespace

std::string WorkingPlace::percentText(double fraction, const std::string& locale) {
    const double shown = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    return formatPercent(shown, 0, locale);
}

std::string WorkingPlace::crumbsText() const {
    if (!crumbs.leading) return crumbs.trailing;
    return *crumbs.leading + " " + crumbs.trailing;
}

std::string WorkingPlace::accessibilityLabel(const std::string& locale) const {
    return "Currently scanning: " + crumbsText() + ", " + percentText(fraction, locale) + " done";
}

std::optional<WorkingReadoutsModel::Counts> WorkingReadoutsModel::counts() const {
    const auto done = count(completed);
    const auto all = count(total);
    if (!done || !all || !(*all > 0)) return std::nullopt;
    Counts counts{std::min(*done, *all), *all, std::nullopt};
    if (const auto flight = count(working); flight && *flight > 0) {
        counts.inFlight = std::max(std::min(*all - *done, *flight), 0.0);
    }
    return counts;
}

WorkingReadoutsModel::Progress WorkingReadoutsModel::progress() const {
    if (counts()) return Progress::counted;
    return heroValue ? Progress::none : Progress::spinner;
}

std::string WorkingReadoutsModel::tickerText(bool reduceMotion) const {
    return reduceMotion ? std::string("Reading files") : ticker.value_or(std::string());
}

WorkingReadoutsModel WorkingReadoutsModel::checkup(std::optional<CheckCategory> category, int done, int total,
                                                   std::function<void()> stop) {
    return checkup(category, done, total, std::move(stop), computerName());
}

WorkingReadoutsModel WorkingReadoutsModel::checkup(std::optional<CheckCategory> category, int done, int total,
                                                   std::function<void()> stop, const std::string& computerName) {
    WorkingReadoutsModel model;
    model.title = "Checking " + computerName;
    model.heroValue = std::to_string(done);
    model.heroUnit = formatCountMessage("{count, plural, one {of # check} other {of # checks}}", total);
    model.heroNumber = static_cast<double>(done);
    model.completed = static_cast<double>(done);
    model.total = static_cast<double>(std::max(total, 1));
    if (category) {
        const std::string title(checkCategoryTitle(*category));
        model.detail = title;
        model.ticker = "Reading " + title;
    }
    model.onStop = std::move(stop);
    return model;
}

WorkingReadoutsModel WorkingScreenContent::model() const {
    WorkingReadoutsModel model;
    model.title = title;
    model.heroValue = heroValue;
    model.heroUnit = heroUnit;
    model.heroNumber = heroNumber;
    model.detail = detail;
    model.completed = completed;
    model.total = total;
    model.ticker = ticker;
    model.place = place;
    model.stopTitle = stopTitle;
    model.onStop = onStop;
    return model;
}

}  // namespace vantry

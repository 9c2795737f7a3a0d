// Uninstalling a Debian package while another install holds dpkg's locks,
// as a person meets it: the app runs in a package system of its own (a
// private mount namespace with a fixture package, "Tfive Fixture", and a
// stand-in of the administrator prompt that runs apt-get as root), where
// another process holds dpkg's two locks. From the Installed page's review,
// held to confirm, the run's result must say "Another install is running"
// and never apt-get's own line.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveVisits.h"
#include "live/VisitReading.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace vantry::live {
namespace {

constexpr int kHoldMilliseconds = 2800;
const QString kApp = QStringLiteral("Tfive Fixture");

using visitReading::find;
using visitReading::shownTexts;

bool clickLabelled(LiveRun& run, const QString& label, const QString& className = {}) {
    auto map = run.screen();
    if (!map) return false;
    const MappedWidget* widget = find(*map, [&](const MappedWidget& w) {
        return w.enabled && (className.isEmpty() || w.className == className) &&
               (w.label() == label || w.accessible == label || w.accessible.startsWith(label + QStringLiteral(",")));
    });
    if (!widget) return false;
    run.click(*widget);
    run.settle(800);
    return true;
}

std::optional<ScreenMap> waitFor(LiveRun& run, const std::function<bool(const ScreenMap&)>& done, int milliseconds) {
    for (int waited = 0;; waited += 400) {
        auto map = run.screen();
        if (!map || done(*map) || waited >= milliseconds) return map;
        run.settle(400);
    }
}

bool says(const ScreenMap& map, const QString& words) {
    const QStringList texts = shownTexts(map);
    return std::any_of(texts.begin(), texts.end(), [&](const QString& text) { return text.contains(words); });
}

void pass(LiveRun& run, const std::string& scheme) {
    const std::string folder = scheme + "/packages-locked/";
    if (!run.openPage(QStringLiteral("Installed"))) return;
    auto isRow = [](const MappedWidget& w) {
        return w.className == QStringLiteral("vantry::AppListRow") && w.accessible.startsWith(kApp + ",");
    };
    auto rows = waitFor(run, [&](const ScreenMap& map) { return find(map, isRow) != nullptr; }, 15000);
    if (!rows || !find(*rows, isRow)) {
        run.fail("the Installed page does not list the package's app Tfive Fixture");
        return;
    }
    if (!clickLabelled(run, QStringLiteral("Select"), QStringLiteral("vantry::CollectionSelectButton")) ||
        !clickLabelled(run, kApp) || !clickLabelled(run, QStringLiteral("Review 1 app"))) {
        run.fail("the Installed page did not open the review of Tfive Fixture");
        return;
    }
    auto commitWanted = [](const MappedWidget& w) {
        return w.className == QStringLiteral("vantry::MeteredCommitButton") && w.enabled;
    };
    auto review = waitFor(run, [&](const ScreenMap& map) { return find(map, commitWanted) != nullptr; }, 8000);
    if (!review || !find(*review, commitWanted)) {
        run.fail("the review of Tfive Fixture offers no commit to hold");
        return;
    }
    run.shoot(folder + "review.png");
    auto finished = [](const ScreenMap& map) {
        return find(map, [](const MappedWidget& w) {
                   return w.className == QStringLiteral("vantry::CapsuleTextButton") && w.label() == QStringLiteral("Done");
               }) != nullptr;
    };
    std::optional<ScreenMap> result;
    for (int hold = 1; hold <= 3 && !(result && finished(*result)); ++hold) {
        auto map = run.screen();
        const MappedWidget* commit = map ? find(*map, commitWanted) : nullptr;
        if (!commit) break;
        run.click(*commit, kHoldMilliseconds);
        result = waitFor(run, finished, 30000);
    }
    run.shoot(folder + "run-result.png");
    if (!result || !finished(*result)) {
        run.fail("the uninstall of Tfive Fixture showed no result");
        return;
    }
    if (!says(*result, QStringLiteral("Another install is running"))) {
        run.fail("the result does not say \"Another install is running\": " +
                     shownTexts(*result).join(QStringLiteral(" | ")).toStdString(),
                 "read back");
    }
    for (const char* line : {"Could not get lock", "lock-frontend", "is another process using it"}) {
        if (says(*result, QString::fromUtf8(line)))
            run.fail(std::string("the result shows apt-get's own words \"") + line + "\"", "read back");
    }
    if (!says(*result, QStringLiteral("This App Couldn't Be Uninstalled")))
        run.fail("the result's count does not agree with its one app", "read back");
    run.need(clickLabelled(run, QStringLiteral("Done"), QStringLiteral("vantry::CapsuleTextButton")),
             "no \"Done\" on the run's result");
    run.need(clickLabelled(run, QStringLiteral("Done"), QStringLiteral("vantry::CollectionSelectButton")),
             "no \"Done\" to leave selecting on the Installed page");
    run.openPage(QStringLiteral("Overview"));
}

LiveVisit visit() {
    LiveVisit made{"packages-locked", [](LiveFixture&) {}, &pass, true};
    made.packageArguments = {QStringLiteral("--app-name"), kApp, QStringLiteral("--locks-held")};
    return made;
}

const LiveVisitRegistration registration{visit()};

}  // namespace
}  // namespace vantry::live

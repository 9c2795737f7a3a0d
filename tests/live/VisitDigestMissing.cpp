// A broken install: the digest module gone from beside the program. The own
// documents, looked through, must say they could not be compared, never show
// the two identical files of the home as unique. The module is loaded the
// first time a file is hashed, so moving it aside once the app is up takes
// it away from this start alone; it is put back when the visit ends.
#include "live/LiveRun.h"
#include "live/LiveSession.h"
#include "live/LiveSteps.h"
#include "live/LiveVisits.h"

#include <algorithm>
#include <filesystem>

namespace vantry::live {

namespace {

namespace fs = std::filesystem;

// The module set aside for the scope, and back at its end however the steps end.
class ModuleAside {
public:
    explicit ModuleAside(const fs::path& module) : module_(module), aside_(module.string() + ".aside") {
        std::error_code error;
        fs::rename(module_, aside_, error);
        moved_ = !error;
    }
    ~ModuleAside() {
        std::error_code error;
        if (moved_) fs::rename(aside_, module_, error);
    }
    bool moved() const { return moved_; }

private:
    fs::path module_;
    fs::path aside_;
    bool moved_ = false;
};

void fail(LiveRun& run, const std::string& what) {
    run.report().fail({run.run(), "step", "digest module missing: " + what, 1, run.ring().last(), {}});
}

bool shows(LiveRun& run, const QString& part) {
    const auto map = run.screen();
    return map && std::any_of(map->widgets.begin(), map->widgets.end(), [&](const MappedWidget& widget) {
               return widget.text.contains(part) || widget.accessible.contains(part);
           });
}

bool offers(LiveRun& run, const QString& label) {
    const auto map = run.screen();
    return map && std::any_of(map->widgets.begin(), map->widgets.end(),
                              [&](const MappedWidget& widget) { return widget.label() == label; });
}

void steps(LiveRun& run, const std::string& scheme) {
    // The session runs a copy of the program with its modules beside it.
    ModuleAside aside(run.session().home().parent_path() / "bin/libvantry_digest.so");
    if (!aside.moved()) return fail(run, "the module beside the program could not be moved aside");
    if (!run.openPage(QStringLiteral("Explore"))) return fail(run, "no Explore row in the sidebar");
    run.settle(900);
    // Explore after a look through the disk, as the all-files visit reaches it.
    if (!offers(run, QStringLiteral("Browse")) && steps::clickLabelled(run, QStringLiteral("Scan /")))
        for (int second = 0; second < 30 && !offers(run, QStringLiteral("Browse")); ++second) run.settle(1000);
    // A scan that just ended lays the home out again: a press then may land
    // on rows about to be replaced.
    run.settle(1500);
    // The home's row of the folder, not the legend that names it too.
    std::optional<ScreenMap> map;
    const MappedWidget* documents = steps::scrollTo(run, map, [](const MappedWidget& widget) {
        return widget.pressable && widget.label().startsWith(QStringLiteral("Documents"));
    });
    if (!documents) return fail(run, "the Explore home offers no \"Documents\" after a scan");
    run.click(*documents);
    run.settle(1200);
    steps::clickLabelled(run, QStringLiteral("Look Through Documents"));
    for (int second = 0; second < 20 && !shows(run, QStringLiteral("not compared")); ++second) run.settle(1000);
    run.shoot(scheme + "/digest-missing/own-documents.png");
    // The home's two identical reports (LiveFixture) are in the survey.
    if (!shows(run, QStringLiteral("files not compared: the digest module is missing")))
        fail(run, "the own documents do not say that files could not be compared");
    if (shows(run, QStringLiteral("byte for byte")))
        fail(run, "the own documents call files copies though nothing could be compared");
    steps::clickLabelled(run, QStringLiteral("Back to /"));
    run.settle(600);
    run.openPage(QStringLiteral("Overview"));
    run.settle(400);
}

const LiveVisitRegistration registration{LiveVisit{"digest-missing", [](LiveFixture&) {}, steps, true}};

}  // namespace

}  // namespace vantry::live

/*
 * Builds the screenshot verdict view and the settings group from fixed values mixed with write
 * times measured on the spot. screenshotScreens() only stores functions; the probe runs when a
 * page is built, so the light and dark renderings each measure anew and their figures can differ.
 */
#include "gallery/ScreenshotScreens.h"

#include "gallery/GalleryMachine.h"
#include "platform/Places.h"
#include "platform/SystemRoot.h"
#include "tweaks/DirectoryWriteProbe.h"
#include "tweaks/services/ScreenshotPipelineService.h"
#include "tweaks/views/ScreenshotSettingsPage.h"
#include "tweaks/views/ScreenshotVerdictView.h"

#include <QVBoxLayout>

#include <filesystem>

namespace vantry {

namespace {

// All the screens here share this size, so their size hints are not consulted.
constexpr QSize kVerdictSize{640, 340};

// The payload size comes from ScreenshotPipelineService, so the gallery and the service can't
// drift apart on it.
ProbeOutcome measured(const std::string& folder) {
    DirectoryWriteProbe probe(Log("write-probe"), ScreenshotPipelineService::kPayloadBytes);
    return ProbeOutcome::of(probe.measure(folder, 3));
}

// The Pictures folder of the gallery's computer, which the probe writes to.
std::string picturesFolder() {
    // The list may be empty, and front() on an empty vector is undefined, hence the check. With no
    // counterpart, a home of /home/me gives /home/me/Pictures.
    const auto pictures = GalleryMachine::shared().places().counterparts(Place::pictures);
    return pictures.empty() ? GalleryMachine::shared().home() + "/Pictures" : pictures.front();
}

// The layout makes the view a child of the page, so deleting the page deletes both. The two
// callbacks do nothing, and the stretch takes the spare height so the view stays at the top.
QWidget* holder(ScreenshotVerdictView::State state) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(new ScreenshotVerdictView(std::move(state), [] {}, [] {}));
    column->addStretch(1);
    return page;
}

}  // namespace

std::vector<Screen> screenshotScreens() {
    std::vector<Screen> screens;
    screens.push_back({"screenshot-verdict-attention",
                       [] {
                           // Used only in the step texts below; nothing is created or changed
                           // there.
                           const std::string folder = defaultScreenshotFolder(picturesFolder());
                           ScreenshotVerdictView::State state;
                           // The same 912.4 goes into the findings and the probe, so change both
                           // together.
                           state.findings = ScreenshotFinding::diagnose({.writeMilliseconds = 912.4, .itemCount = 1204});
                           state.probe = ProbeOutcome::measured(912.4);
                           state.canFix = true;
                           // Written by hand: no step runs, and the outcomes are one success among
                           // three skips.
                           state.steps = {
                               {"Prepare destination", StepOutcome::skipped(folder + " already exists")},
                               {"Set destination", StepOutcome::succeeded("Screenshots now save to " + folder)},
                               {"Window shadows", StepOutcome::skipped("Already off \u2014 left alone")},
                               {"Restart screenshot agent", StepOutcome::skipped("No restart needed.")},
                           };
                           // Sets the invented 912.4 against a real measurement, so the judgement
                           // depends on the machine. The probe is dereferenced here and must have
                           // been set above.
                           state.verification =
                               ScreenshotVerification::judge(*state.probe, measured(picturesFolder()));
                           return holder(std::move(state));
                       },
                       kVerdictSize});
    screens.push_back({"screenshot-verdict-healthy",
                       [] { return holder({.probe = measured(picturesFolder())}); }, kVerdictSize});
    // Relies on Pictures having no folder of this name.
    screens.push_back({"screenshot-verdict-unavailable",
                       [] { return holder({.probe = measured(picturesFolder() + "/no such folder")}); },
                       kVerdictSize});
    screens.push_back({"screenshot-verdict-unmeasured", [] { return holder({}); }, kVerdictSize});
    // The settings as a desktop with both keys shows them, the folder measured for real.
    screens.push_back({"screenshot-group",
                       [] {
                           auto* page = new QWidget;
                           auto* column = new QVBoxLayout(page);
                           // One folder serves as the configured location, the destination and the
                           // place measured, so the three agree.
                           const std::string folder = picturesFolder();
                           ScreenshotConfiguration configuration;
                           configuration.location = folder;
                           configuration.format = "jpg";
                           column->addWidget(new ScreenshotGroupView(
                               configuration, {.location = true, .format = true},
                               ScreenshotDestination{folder, false, std::nullopt}, measured(folder),
                               defaultScreenshotFolder(picturesFolder()), false, {}));
                           column->addStretch(1);
                           return page;
                       },
                       kVerdictSize});
    return screens;
}

}  // namespace vantry

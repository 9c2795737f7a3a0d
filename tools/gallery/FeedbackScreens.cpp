/*
 * Builds a window for the feedback sheet in a given state, filled with the facts of the gallery's
 * computer. The screen list pairs a name with an arrange step, and scene() wraps both in a builder
 * that makes nothing until it is called. The builder then creates the state and service, lets the
 * arrange step bring them to the wanted point, and puts the overlay over the finished state. The
 * state and service are shared by the arrange step and the overlay, and are freed when the window
 * is destroyed.
 */
#include "gallery/FeedbackScreens.h"

#include "gallery/GalleryMachine.h"

#include "feedback/FeedbackContext.h"
#include "feedback/FeedbackRelayEndpoint.h"
#include "feedback/services/FeedbackClient.h"
#include "feedback/services/FeedbackService.h"
#include "feedback/services/FeedbackState.h"
#include "feedback/views/FeedbackOverlay.h"
#include "feedback/views/FeedbackSheet.h"
#include "platform/HostKernel.h"
#include "platform/MachineFacts.h"
#include "ui/MotionAnimating.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace vantry {

namespace {

constexpr QSize kWindowSize{760, 620};

// Its processor, an Intel one (its /proc/cpuinfo), as the kernel names it.
constexpr std::string_view kMachine = "x86_64";

// The gallery computer's system: its os-release, its processor.
FeedbackEnvironment galleryEnvironment() {
    // Passes the gallery's root, so the system facts are read below it and not from the machine
    // that draws the screen.
    FeedbackEnvironment environment = currentFeedbackEnvironment(GalleryMachine::shared().root());
    environment.architecture = architectureName(kMachine);
    return environment;
}

// The summary of the gallery's computer: its firmware's model, its memory, its disk.
FeedbackDiagnostics galleryDiagnostics(std::vector<std::string> grantedPermissions) {
    const GalleryMachine& machine = GalleryMachine::shared();
    FeedbackMachineReadings readings;
    readings.model = machineModelText(machine.root());
    // A memory size that cannot be read becomes 0.
    readings.memoryBytes = static_cast<std::uint64_t>(readPhysicalMemoryBytes(machine.root()).value_or(0));
    // Without a capacity for "/" both disk figures keep the defaults of FeedbackMachineReadings.
    if (auto disk = machine.capacity("/")) {
        readings.diskAvailableBytes = disk->availableBytes;
        readings.diskTotalBytes = disk->totalBytes;
    }
    readings.grantedPermissions = std::move(grantedPermissions);
    return diagnosticsFrom(readings);
}

// One state and service per screen, kept for the life of the gallery. The
// service reads the gallery's computer; sending goes nowhere.
struct FeedbackScene {
    // Members are destroyed in reverse order, so the service goes before the state and motion that
    // were handed to it. Keep it declared last.
    FeedbackState state;
    InstantMotion motion;
    std::unique_ptr<FeedbackService> service;

    explicit FeedbackScene(bool sendingConfigured) {
        FeedbackService::Hooks hooks;
        hooks.isShown = [] { return true; };
        hooks.environment = galleryEnvironment;
        hooks.diagnostics = galleryDiagnostics;
        // The endpoint serves twice: the service gets it whole, and the client gets its url.
        const FeedbackRelayEndpoint endpoint =
            FeedbackRelayEndpoint::from(sendingConfigured ? "https://relay.example.org" : "", "help@example.org");
        FeedbackCrashFinder finder;
        service = std::make_unique<FeedbackService>(state, motion, finder, endpoint,
                                                    std::make_shared<FeedbackClient>(endpoint.url), std::move(hooks));
        state.setEnvironment(galleryEnvironment());
        // Runs before the arrange step, so a screen starts with the diagnostics included and its
        // step may still change that.
        service->setIncludeDiagnostics(true);
    }
};

// The builder holds its own copies of the flag and the arrange step, because it runs after this
// call has returned.
Screen scene(const char* name, bool sendingConfigured, std::function<void(FeedbackScene&)> arrange) {
    return {name,
            [sendingConfigured, arrange] {
                auto* held = new FeedbackScene(sendingConfigured);
                // Must come before the overlay is made and refreshed, so that the first refresh
                // already finds the arranged state.
                arrange(*held);
                auto* window = new QWidget;
                FeedbackOverlay::Context context;
                context.state = &held->state;
                context.isShown = [] { return true; };
                // The plain pointer stays good as long as held does, since the unique_ptr behind
                // it is not replaced after construction.
                FeedbackService* service = held->service.get();
                context.service = [service]() -> FeedbackServicing* { return service; };
                auto* overlay = new FeedbackOverlay(std::move(context), window);
                // held has no Qt parent, so this connection is what frees it.
                QObject::connect(window, &QObject::destroyed, [held] { delete held; });
                window->resize(kWindowSize);
                // The window has no layout, so the overlay covers it by being given the same
                // rectangle by hand.
                overlay->place(QRect(QPoint(0, 0), kWindowSize));
                overlay->refresh();
                return window;
            },
            kWindowSize};
}

}  // namespace

std::vector<Screen> feedbackScreens() {
    return {
        scene("feedback-compose", true, [](FeedbackScene&) {}),
        scene("feedback-correction", true,
              [](FeedbackScene& s) {
                  s.state.setMessage("The disk page stops at 40 %.");
                  s.state.setReplyTo("me@example");
                  // The correction comes out of the service's own send(), given a reply address
                  // whose domain has no dot. No flag is set for it here.
                  s.service->send();
              }),
        scene("feedback-undelivered", true,
              [](FeedbackScene& s) {
                  s.state.setMessage("The overview shows no battery on my laptop.");
                  // Sets the outcome directly, so the screen needs no sending attempt.
                  s.state.setUndelivered(true);
              }),
        scene("feedback-not-set-up", false,
              [](FeedbackScene& s) {
                  s.state.setMessage("Thanks for the Leftovers page!");
                  s.state.setReplyTo("me@example.org");
                  s.state.setUndelivered(true);
              }),
        scene("feedback-details", true,
              [](FeedbackScene& s) {
                  s.state.setMessage("Checkup says my firewall is off.");
                  s.state.setReplyTo("me@example.org");
                  s.state.setCrashReport(FeedbackCrashReport{
                      "vantry", "2026-12-18 10:12", "0.9 (—)", "", "SIGSEGV (11)", "Dumped core",
                      {"0  libc.so.6  raise", "1  vantry  + 4660"}});
                  // The report is put in the state first, then included, and the details open
                  // last, when message, address and report are in place.
                  s.service->setIncludeCrashReport(true);
                  s.service->showDetails();
              }),
        scene("feedback-thanks", true, [](FeedbackScene& s) { s.state.setPhase(FeedbackState::Phase::sent); }),
    };
}

}  // namespace vantry

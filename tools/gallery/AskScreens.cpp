/*
 * Builds the Ask page and its entry band from prepared state, so that they can be drawn without a
 * real conversation. A page screen passes a function to a shared builder, which hands it a fresh
 * state, lets it write the turns, and then lays a thread view over the result. The band screen
 * follows the same order by hand: state first, suggestions next, view last.
 */
#include "gallery/AskScreens.h"

#include "ask/AskReadings.h"
#include "ask/services/AskService.h"
#include "ask/services/AskState.h"
#include "ask/views/AskEntryBand.h"
#include "ask/views/AskThreadView.h"

#include <QVBoxLayout>

namespace vantry {

namespace {

constexpr QSize kPageSize{1100, 760};

// The route is the section a tile leads to, and nullopt makes a reading with nowhere to go, as the
// System reading does. Strings come by value and are moved on.
AskReading reading(std::string id, AskDomain domain, std::string title, std::string symbol, std::string value,
                   std::string unit, std::string detail, AskTone tone, std::optional<DesktopSection> route) {
    return {std::move(id), domain, std::move(title), std::move(symbol), std::move(value),
            std::move(unit), std::move(detail), tone, route};
}

AskAnswer measuredAnswer() {
    AskAnswer answer;
    // The sentence repeats figures from the tiles below (10.0 GB in use, 3.2 GB for Firefox, 3
    // processes), so change both together.
    answer.summary = "Memory is comfortable: 10.0 GB of 16 GB is in use, and Firefox holds 3.2 GB of it across 3 processes.";
    answer.evidence = {
        reading("memory.inUse", AskDomain::memory, "Memory in use", "square.stack.3d.up", "10.0", "GB",
                "Of 16 GB installed", AskTone::neutral, DesktopSection::dashboard),
        reading("memory.holder1", AskDomain::memory, "Firefox", "app.badge", "3.2", "GB", "Running as 3 processes",
                AskTone::neutral, DesktopSection::appsRunning),
        reading("memory.swap", AskDomain::memory, "Swap in use", "arrow.down.circle", "2.5", "GB",
                "Still growing, as the memory that apps hold keeps leaning on the disk", AskTone::attention,
                DesktopSection::dashboard),
    };
    answer.action = AskAction::propose(AskProposal::freeMemory);
    answer.sources = {"memory pressure"};
    // Taken at build time, so the answer looks fresh whenever the gallery is drawn.
    answer.takenAt = std::chrono::system_clock::now();
    answer.kind = AskAnswerKind::answered;
    return answer;
}

AskAnswer declinedAnswer() {
    AskAnswer answer;
    // Uses the service's own wording, so the picture follows when that text changes.
    answer.summary = AskService::kNothingSpeaks;
    answer.evidence = {
        reading("storage.free", AskDomain::storage, "Free space", "internaldrive", "120 GB", "", "76% of the drive is used",
                AskTone::attention, DesktopSection::disk),
        reading("processor.busy", AskDomain::processor, "Processor", "cpu", "38", "%", "Across 8 cores", AskTone::neutral,
                DesktopSection::appsRunning),
        reading("hardware.system", AskDomain::hardware, "System", "macwindow", "Debian GNU/Linux 12 (bookworm)", "",
                "The version running now", AskTone::neutral, std::nullopt),
    };
    answer.takenAt = std::chrono::system_clock::now();
    answer.kind = AskAnswerKind::declined;
    return answer;
}

// The arrange function runs before the view exists, so the view starts from finished state. It
// also gets the window as an owner for objects that must outlast the call.
QWidget* page(std::function<void(AskState&, QObject* owner)> arrange) {
    auto* window = new QWidget;
    auto* state = new AskState(window);
    arrange(*state, window);
    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    // Following a link does nothing here, since the gallery has no other page to open.
    column->addWidget(new AskThreadView(*state, [](DesktopSection) {}));
    return window;
}

}  // namespace

std::vector<Screen> askScreens() {
    return {
        {"ask-empty", [] { return page([](AskState&, QObject*) {}); }, kPageSize},
        {"ask-unavailable",
         [] {
             return page([](AskState& state, QObject* owner) {
                 AskServiceParts parts;
                 parts.state = &state;
                 // The question goes through a real service given just the state, not through a
                 // recorded turn. Parenting it to the window keeps it alive after this function
                 // returns.
                 auto* service = new AskService(std::move(parts), owner);
                 service->ask("How full is my disk?");
             });
         },
         kPageSize},
        {"ask-thread",
         [] {
             return page([](AskState& state, QObject*) {
                 // The domains being read sit on the state beside the turns; the thinking turn t4
                 // carries none itself.
                 state.setReading({AskDomain::network, AskDomain::power});
                 state.setTurns({
                     {"t1", "Why does everything feel slow?", AskTurnState::answered(measuredAnswer())},
                     {"t2", "Is my disk healthy enough to keep using for the next few years of photos and video?",
                      AskTurnState::answered(declinedAnswer())},
                     {"t3", "What is using the network?", AskTurnState::failed(
                                                               "Something went wrong reading this computer. Try asking "
                                                               "again.")},
                     {"t4", "And the battery?", AskTurnState::thinking()},
                 });
             });
         },
         kPageSize},
        {"ask-entry-band",
         [] {
             auto* window = new QWidget;
             auto* state = new AskState(window);
             state->setSuggestions({{"suggestion.0", "Why is swap growing?"},
                                    {"suggestion.1", "How full is the disk?"},
                                    {"suggestion.2", "Is the processor busy?"},
                                    {"suggestion.3", "What opens at login?"}});
             auto* column = new QVBoxLayout(window);
             // In the 900 by 140 screen these margins leave 820 by 92 for the band.
             column->setContentsMargins(40, 24, 40, 24);
             column->addWidget(new AskEntryBand(*state));
             // The stretch takes the spare height, so the band stays at the top at its own height.
             column->addStretch(1);
             return window;
         },
         QSize{900, 140}},
    };
}

}  // namespace vantry

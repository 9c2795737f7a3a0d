#pragma once

#include "overview/BentoBoard.h"
#include "overview/OverviewRowReadings.h"
#include "overview/OverviewTiles.h"

#include <QObject>
#include <QTimer>

#include <unicode/calendar.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vantry {

class AppsState;
class DevicesState;
class MemoryState;
class NetworkTabState;
class OverviewBoardState;
class OverviewCardsState;
class OverviewState;
class PowerState;
class ProcessState;
class QuickToolsState;
class VitalsState;

// Everything the overview's rows, metric cards and board read in one refresh.
struct OverviewInputs {
    OverviewRowReadings::Inputs rows;
    OverviewTiles::Inputs tiles;
    BentoInputs board;
};

// Where the overview's readings come from. A missing state reads as nothing
// read yet. States that live above this layer (disk, permissions, the
// digest, browsers) reach the inputs through `fillMore`, and their objects
// are listed in `moreStates` so their signals refresh too.
struct OverviewSources {
    VitalsState* vitals = nullptr;
    MemoryState* memory = nullptr;
    ProcessState* process = nullptr;
    OverviewState* overview = nullptr;
    OverviewCardsState* cards = nullptr;
    AppsState* apps = nullptr;
    NetworkTabState* network = nullptr;
    DevicesState* devices = nullptr;
    // Whether anything fills the devices state on this computer; until then
    // the devices row and card are not offered (the board shows the card
    // as unavailable).
    bool devicesSource = false;
    PowerState* power = nullptr;
    QuickToolsState* quickTools = nullptr;
    std::vector<QObject*> moreStates;
    // States above this layer that change with the periodic readings (the
    // digest); their signals join like the readings' own.
    std::vector<QObject*> readingStates;
    // How long a reading's request waits for the rest of its tick.
    std::chrono::milliseconds readingJoin = std::chrono::milliseconds(150);
    // Whether what the board feeds is on screen; while it is not, changes
    // ask for nothing (the view asks again when it shows). Always by default.
    std::function<bool()> shown;
    std::function<void(OverviewInputs&)> fillMore;
    std::function<Date()> clock;
    std::function<std::unique_ptr<icu::Calendar>()> calendar;
    // The startup volume's label ("" when it has none); this computer's when empty.
    std::function<std::string()> volumeName;
    OverviewTiles::Lookups tileLookups;
    BentoLookups boardLookups;
};

// Keeps the overview's board state current. Every change of a source state
// asks for one refresh (of the network state, a change of its traffic); requests within one turn of the event loop are
// joined into a single one (a zero-time single shot), never run while
// painting. The periodic readings (vitals, memory, processes, traffic and
// what follows from them) land from different threads a few milliseconds
// apart: a request of theirs waits `readingJoin` for the others of its tick,
// so one tick draws the board once. A refresh reads the states once (the larger
// readings borrowed, one value shared by rows and board), builds the rows and
// the board (a row or card whose readings did not change since the last
// refresh is taken as it was built), keeps the board's session, records what the board learned about
// its widgets, and wakes up again when a receipt on a card goes stale; the
// metric cards are built from the states only when the page asks for them.
// Main thread only.
class OverviewRefresh : public QObject {
    Q_OBJECT
public:
    OverviewRefresh(OverviewBoardState& state, OverviewSources sources, QObject* parent = nullptr);

    // The readings as the builders take them; the larger ones look at the
    // states' own values, so they hold while the states are left unchanged.
    OverviewInputs inputs(Date now) const;

public slots:
    void requestRefresh();
    // A periodic reading changed: joined with the rest of its tick.
    void requestReadingRefresh();
    void refreshNow();
    // The board left the screen: its session starts afresh next time.
    void resetSession();

private:
    // What the rows and the board read, without the metric cards' own inputs.
    OverviewInputs boardInputs(Date now) const;
    void fillTiles(OverviewInputs& in) const;
    void watch(QObject* object, const char* slot = "requestRefresh()");
    bool offScreen() const;
    void sourceGone();
    // The calendar every refresh reads, made once: the zone and locale it
    // takes are the process's, which do not change while it runs.
    const icu::Calendar* calendar();
    // The usual window of today, found once a day.
    const Usual::Window& usualWindow(Date now, const icu::Calendar& calendar);

    OverviewBoardState& state_;
    OverviewSources sources_;
    QTimer joined_;
    QTimer wake_;
    std::unique_ptr<icu::Calendar> calendar_;
    Usual::Window window_;
    std::optional<std::pair<Date, Date>> windowDay_;  // the day [start, end) `window_` was found for
    // What the rows and cards built last, kept while their readings hold.
    OverviewRowReadings::Memo rowMemo_;
    BentoAssembly::Memo cardMemo_;
    bool gone_ = false;
};

}  // namespace vantry

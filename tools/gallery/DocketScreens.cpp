#include "gallery/DocketScreens.h"

#include "base/CountWording.h"
#include "docket/DocketReadings.h"
#include "docket/services/DocketState.h"
#include "docket/views/DocketBand.h"
#include "docket/views/DocketCard.h"
#include "docket/views/DocketSheets.h"
#include "ui/views/DetailSheet.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>


#include <chrono>

namespace vantry {

namespace {

constexpr QSize kPageSize{1080, 620};

Date now() {
    return std::chrono::system_clock::now();
}

// The overview's ground behind a digest screen.
class OverviewGround : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), toQColor(KitEnvironment::of(this).color(tokens::overviewGround1)));
    }
};

DocketHeaderWords sampleWords(const Docket& docket) {
    const std::size_t count = docket.tasks.size();
    if (!docket.looked) return {"Good morning, Ada", "Friday 18 December", "Looking things over", {}};
    if (count == 0) return {"Good morning, Ada", "Friday 18 December", "Running well, and nothing needs you",
                            {"Running well"}};
    return {"Good morning, Ada", "Friday 18 December", "Running well, and three things are worth doing",
            {"Running well", "three things are worth doing"}};
}

std::string samplePhrase(int count) {
    if (count < 1) return "nothing needs you";
    if (count == 1) return "one thing is worth doing";
    return spelledCount(count) + " things are worth doing";
}

// A disk nearly full, a muted microphone and updates, as recorded.
std::vector<DocketTask> recordedTasks() {
    DocketInputs inputs;
    inputs.diskTotalGB = 500;
    inputs.diskFreeGB = 6.4;
    inputs.micMuted = true;
    inputs.pendingUpdates = {{"Firefox", std::string("128.1"), "firefox", false, 91'000'000},
                             {"LibreOffice", std::string("24.8"), "libreoffice", false, 312'000'000},
                             {"Linux kernel", std::string("6.1.119"), "linux-image", true, 70'000'000}};
    inputs.updatesReadAt = now();
    inputs.updaterName = "GNOME Software";
    inputs.backup = std::nullopt;
    inputs.hasOverviewReadings = true;
    return DocketReadings::buildTasks(inputs, now());
}

// One task of each hero archetype, as the builders shape them.
std::vector<DocketTask> archetypeTasks() {
    auto make = [](DocketTaskKind kind, std::string id, DocketHero hero, std::string lede,
                   std::vector<std::string> emphasis, std::string note, std::string verb, std::string glyph) {
        DocketTask task;
        task.kind = kind;
        task.id = task.muteKey = std::move(id);
        task.hero = std::move(hero);
        task.lede = std::move(lede);
        task.ledeEmphasis = std::move(emphasis);
        task.note = std::move(note);
        task.verb = std::move(verb);
        task.glyph = std::move(glyph);
        task.muteLabel = "Stop suggesting this";
        task.row = task.lede;
        return task;
    };
    DocketTask culprit = make(DocketTaskKind::runningSlow, "slow:firefox",
                              {DocketArchetype::culprit, DocketFigure{"3.2", "GB"}, {}, {}, {}, {}},
                              "Firefox is holding most of the memory", {"Firefox"},
                              "Quitting it closes its windows without asking. Save your work first.", "Quit Firefox",
                              "memorychip");
    culprit.irreversible = true;
    culprit.holdingVerb = "Keep holding to quit Firefox";
    DocketTask roster = make(DocketTaskKind::unusedApps, "unusedApps",
                             {DocketArchetype::roster, {}, 4, {}, {}, {}},
                             "Four apps have not been opened in a year", {"Four apps"},
                             "What goes moves to the Trash, where you can put it back.", "Review the four apps",
                             "square.stack.3d.up");
    roster.value = "2.4 GB";
    DocketTask reclaim = make(DocketTaskKind::temporaryFiles, "temporaryFiles",
                              {DocketArchetype::reclaim, DocketFigure{"3.1", "GB"}, {}, {}, 0.3, std::string("cache")},
                              "3.1 GB of temporary files can go", {"3.1 GB"},
                              "Apps make them again as they need them.", "Review and clear", "trash");
    DocketTask gap = make(DocketTaskKind::backup, "backup",
                          {DocketArchetype::gap, {}, {}, std::string("Never"), {}, {}},
                          "Nothing on this computer is backed up", {"backed up"},
                          "A failed disk would take everything with it.", "Set up a backup",
                          "clock.arrow.circlepath");
    DocketTask toll = make(DocketTaskKind::loginItems, "loginItems",
                           {DocketArchetype::toll, {}, {}, {}, {}, std::string("every login")},
                           "Three apps open themselves at login", {"Three apps"},
                           "Each one slows the start a little.", "Review the three apps", "bolt.horizontal");
    return {culprit, roster, reclaim, gap, toll};
}

// The dashboard page over a state holding `docket`, scrolled by `travelled`.
QWidget* dashboard(Docket docket, double travelled = 0, std::optional<std::string> receiptFor = std::nullopt) {
    auto* page = new OverviewGround;
    auto* state = new DocketState(page);
    state->setDocket(std::move(docket));
    if (receiptFor) state->setReceiptFor(receiptFor);
    DocketBandContext context;
    context.words = sampleWords;
    context.waitingPhrase = samplePhrase;
    context.lastCleaned = [] { return std::optional<std::string>("Last cleaned 2 days ago \u00B7 4.3 GB freed"); };
    context.cleaning = [] { return false; };
    auto* digest = new DocketPage(*state, std::move(context), page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(digest);
    if (travelled > 0) {
        // Scrolled once the page has its size.
        QMetaObject::invokeMethod(
            digest, [digest, travelled] { digest->scroller()->verticalScrollBar()->setValue(static_cast<int>(travelled)); },
            Qt::QueuedConnection);
    }
    return page;
}

Docket withTasks(std::vector<DocketTask> tasks) {
    Docket docket;
    docket.looked = true;
    docket.complete = true;
    docket.tasks = std::move(tasks);
    docket.putAside = 1;
    docket.withheld = {{"backup", "clock.arrow.circlepath", "Vantry could not read when this computer was last backed up."}};
    return docket;
}

// Every archetype as a lane card and as a row.
QWidget* heroes() {
    auto* page = new OverviewGround;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(40, 30, 40, 30);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(16);
    const std::vector<DocketTask> tasks = archetypeTasks();
    for (std::size_t index = 0; index < tasks.size(); ++index) {
        const DocketTask& task = tasks[index];
        DocketDecisions decisions{"What is this?", QString::fromStdString(task.muteLabel), {}, {}, {}};
        auto* lane = new DocketCard(DocketCardContent{DocketCardContent::Job{task, false}}, DocketCardArrangement::lane,
                                    {}, decisions, [] {}, [] {});
        lane->setTone(isUrgent(task.kind) ? WidgetTone::amber : WidgetTone::standard);
        lane->setFixedWidth(186);
        grid->addWidget(lane, 0, static_cast<int>(index), Qt::AlignTop);
        auto* row = new DocketCard(DocketCardContent{DocketCardContent::Job{task, false}}, DocketCardArrangement::row,
                                   {}, std::nullopt, [] {}, index % 2 == 0 ? std::function<void()>([] {}) : nullptr);
        row->setTone(isUrgent(task.kind) ? WidgetTone::amber : WidgetTone::standard);
        grid->addWidget(row, 1 + static_cast<int>(index) / 2, static_cast<int>(index % 2) * 3, 1, 3);
    }
    return page;
}

QWidget* review() {
    auto* page = new OverviewGround;
    auto* state = new DocketState(page);
    auto* sheet = new DocketReviewSheet(withTasks(archetypeTasks()), *state, {}, samplePhrase);
    auto* panel = new DetailSheetPanel([] {}, sheet, page);
    panel->setGeometry(20, 10, DetailSheetPanel::kWidth, 880);
    return page;
}

}  // namespace

std::vector<Screen> docketScreens() {
    return {
        {"docket-bones", [] { return dashboard(Docket{}); }, kPageSize},
        {"docket-nothing-waiting", [] { Docket docket; docket.looked = true; docket.complete = true; return dashboard(docket); }, kPageSize},
        {"docket-tasks", [] { return dashboard(withTasks(recordedTasks())); }, kPageSize},
        {"docket-paged", [] { return dashboard(withTasks(archetypeTasks())); }, kPageSize},
        {"docket-header-folded", [] { return dashboard(withTasks(archetypeTasks()), 60); }, {1080, 420}},
        {"docket-heroes", heroes, {1120, 560}},
        {"docket-review", review, {460, 900}},
    };
}

}  // namespace vantry

/*
 * Gives the gallery named entries whose functions build one popover face when called; until then
 * only the sample tasks exist. A face starts with its own PopoverGlass root, which also becomes
 * the parent of any state made for it here. popover() fills a model and a board, hands both to the
 * content view and then settles that view for a still picture. The freeing, freed and health faces
 * put their views in the root and fix the size last, because the height follows from the width.
 */
#include "gallery/PopoverScreens.h"

#include "app/services/VantryModel.h"
#include "docket/services/DocketState.h"
#include "gallery/OverviewBoardGallery.h"
#include "gallery/OverviewScreens.h"
#include "model/SettingsPersistence.h"
#include "model/services/QuickToolsState.h"
#include "monitoring/services/FreeingState.h"
#include "model/services/MemoryState.h"
#include "overview/BentoBoard.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/views/FreedView.h"
#include "overview/views/FreeingView.h"
#include "overview/views/HealthBreakdownView.h"
#include "app/views/PopoverContentView.h"
#include "ui/views/CountUpGB.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/RollingDigits.h"
#include "ui/views/PopoverGlass.h"
#include "ui/views/TextScaledBox.h"

#include <QTimer>
#include <QVBoxLayout>

#include <unicode/calendar.h>

namespace vantry {

namespace {

using namespace std::chrono;

// Shows the count-up as it ends, not its first frame.
class SettledFigure : public QObject {
public:
    // The filter is a child of the figure it watches, so it is deleted with it and the caller need
    // not keep the pointer.
    explicit SettledFigure(CountUpGB* figure) : QObject(figure), figure_(figure) { figure->installEventFilter(this); }

    // A filter sees the event before the figure does. Returning false lets the figure handle its
    // own show, and the zero timer puts the jump off until the event loop runs again, after that
    // handling.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            QTimer::singleShot(0, this, [this] {
                KitAnimation& roll = figure_->figure().animation();
                // Moves the roll straight to its end. A roll with no positive duration has no end
                // to jump to and is left alone.
                if (roll.duration() > 0) roll.setCurrentTime(roll.duration());
            });
        }
        return false;
    }

private:
    CountUpGB* figure_;
};

// The popover's width, and the height that width gives its wrapped lines.
QWidget* fitted(QWidget* root) {
    // The width has to come first, because wrapped text gets its height from it. A root whose
    // layout does not trade width for height keeps its own height.
    root->setFixedWidth(PopoverContentView::kWidth);
    if (root->hasHeightForWidth()) root->setFixedHeight(root->heightForWidth(PopoverContentView::kWidth));
    return root;
}

DocketTask sampleTask(DocketTaskKind kind, std::string id, DocketHero hero, std::string lede, std::string note,
                      std::string verb, std::string glyph) {
    DocketTask task;
    task.kind = kind;
    // The assignment runs from right to left: muteKey takes the moved string and id is then copied
    // from muteKey, so both hold the same key.
    task.id = task.muteKey = std::move(id);
    task.hero = std::move(hero);
    task.lede = std::move(lede);
    task.note = std::move(note);
    task.verb = std::move(verb);
    task.glyph = std::move(glyph);
    task.muteLabel = "Stop suggesting this";
    // Reads the task's own lede, not the parameter, which was moved from above and no longer holds
    // the text.
    task.row = task.lede;
    return task;
}

// The order matters: popoverScreens() picks by index, 0 for temporary files and 1 for login items,
// and the two-task band passes the whole list.
std::vector<DocketTask> sampleTasks() {
    return {
        sampleTask(DocketTaskKind::temporaryFiles, "temporaryFiles",
                   {DocketArchetype::reclaim, DocketFigure{"3.1", "GB"}, {}, {}, 0.3, std::string("cache")},
                   "3.1 GB of temporary files can go", "Apps make them again as they need them.", "Review",
                   "trash"),
        sampleTask(DocketTaskKind::loginItems, "loginItems",
                   {DocketArchetype::toll, {}, {}, {}, {}, std::string("every login")},
                   "Three apps open themselves at login", "Each one slows the start a little.", "Review",
                   "bolt.horizontal"),
        sampleTask(DocketTaskKind::backup, "backup", {DocketArchetype::gap, {}, {}, std::string("Never"), {}, {}},
                   "Nothing on this computer is backed up", "A failed disk would take everything with it.",
                   "Set up", "clock.arrow.circlepath"),
    };
}

// A popover over its own model: the recorded board, or this machine's
// readings when `live`, the digest holding `tasks` (none looked at yet when
// `looked` is false), expanded or not.
QWidget* popover(std::vector<DocketTask> tasks, bool looked, bool expanded, bool live = false) {
    // The root is the parent of the model and the board made below, so deleting the root frees
    // them with the picture.
    auto* root = new PopoverGlass;
    root->contentLayout()->setContentsMargins(0, 0, 0, 0);
    auto* model = live ? liveOverviewModel(root) : new VantryModel(root);
    QuickToolsValues tools;
    tools.order = {QuickToolID::awake, QuickToolID::mic, QuickToolID::present, QuickToolID::files, QuickToolID::eject};
    model->quickTools().setValues(tools);
    model->quickTools().setAwakeEnabled(true);
    Docket docket;
    docket.looked = looked;
    docket.complete = looked;  // a still picture: what has looked has every reading
    docket.tasks = std::move(tasks);
    model->docket().setDocket(docket);
    OverviewBoardState* board = live ? liveOverviewBoard(*model, root) : new OverviewBoardState(root);
    if (!live) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
        // One moment serves the sample readings, the slots and the pressing widget, so ages and
        // times on the board agree with each other.
        const Date now = system_clock::now();
        const BentoInputs inputs = OverviewBoardGallery::sampleInputs(now);
        // The recorded board is made in steps: readings become widget slots, the slots become
        // cards with the pressing widget known, and the cards are laid out by the sample
        // arrangement. The board state takes both the slots and the finished layout.
        const auto made = BentoAssembly::widgetSlots(inputs, now, *calendar, {});
        const auto cards = BentoAssembly::cards(made, BentoAssembly::pressingWidget(inputs.snapshot, now, *calendar));
        board->setBoard(made, BentoAssembly::board(cards, OverviewBoardGallery::sampleArrangement(), {}));
    }
    PopoverContentParts parts;
    parts.model = model;
    parts.board = board;
    parts.computerName = QStringLiteral("studio-desk");
    auto* content = new PopoverContentView(std::move(parts));
    // A still picture: the board is drawn where it comes to rest.
    EnvironmentOverrides still = KitEnvironment::overridesOf(content);
    // Starts from the overrides the view already has and changes one field, so the others survive
    // setOverrides.
    still.reduceMotion = true;
    KitEnvironment::setOverrides(content, still);
    root->contentLayout()->addWidget(content);
    if (expanded) content->setExpanded(true);
    // Runs after the motion override and the expansion are set, so the board is rebuilt with both
    // in place.
    content->rebuildBoard();
    return root;
}

QWidget* freeing() {
    auto* root = new PopoverGlass;
    auto* state = new FreeingState(root);
    state->setSub(QStringLiteral("Releasing idle leftovers\u2026"));
    state->setProgress(0.62);
    root->contentLayout()->addWidget(new FreeingView(*state));
    return fitted(root);
}

QWidget* freed(double gb, FreeKind kind, std::string title, std::optional<QString> hold) {
    auto* root = new PopoverGlass;
    auto* state = new FreeingState(root);
    state->setFreedTitle(QString::fromStdString(title));
    state->setFreedMeasuredGB(gb);
    state->setFreedFreeNow(QStringLiteral("6.4 GB"));
    state->setFreedHold(hold);
    FreedView::Inputs inputs{kind, MemoryPressureLevel::normal, 12};
    auto* view = new FreedView(*state, inputs, {});
    // A view without a count-up figure gives null here and needs no settling. The new filter is
    // not leaked, since it makes itself a child of the figure.
    if (auto* figure = view->findChild<CountUpGB*>()) new SettledFigure(figure);
    root->contentLayout()->addWidget(view);
    return fitted(root);
}

QWidget* health() {
    auto* root = new PopoverGlass;
    auto* column = root->contentLayout();
    column->setSpacing(12);
    HealthScore fair;
    // The two penalties below fit this value: 12.6 + 6.6 = 19.2, and 100 - 19.2 = 80.8, which
    // rounds to 81. Change them together.
    fair.value = 81;
    fair.band = HealthBand::fair;
    fair.breakdown = {{HealthPenalty::memoryPressure, 12.6, std::string("78 %")},
                      {HealthPenalty::cpuLoad, 6.6, std::nullopt}};
    column->addWidget(new HealthBreakdownView(fair));
    // A default score with no value, band or penalty set here, shown under the filled one for
    // comparison.
    column->addWidget(new HealthBreakdownView(HealthScore{}));
    // As wide as the breakdown, which grows with the text size.
    TextScaledBox::fixWidth(root, HealthBreakdownView::kWidth);
    // Must follow fixWidth, since the height is asked for the width the root has by then.
    root->setFixedHeight(root->heightForWidth(root->width()));
    return root;
}

}  // namespace

// The builders run after this function has returned, so those that need the tasks capture the list
// by copy; a reference would dangle.
std::vector<Screen> popoverScreens() {
    const auto tasks = sampleTasks();
    return {
        {"popover-board", [tasks] { return popover({tasks[1]}, true, false, true); }, {}},
        {"popover-board-expanded", [tasks] { return popover({tasks[1]}, true, true, true); }, {}},
        {"popover-all-clear", [] { return popover({}, true, false); }, {}},
        {"popover-band-looking", [] { return popover({}, false, false); }, {}},
        {"popover-band-one", [tasks] { return popover({tasks[0]}, true, false); }, {}},
        {"popover-band-two", [tasks] { return popover(tasks, true, false); }, {}},
        {"popover-freeing", [] { return freeing(); }, {}},
        {"popover-freed", [] {
             return freed(3.4, FreeKind::cache, "Freed 3.4 GB", std::nullopt);
         }, {}},
        {"popover-freed-title", [] {
             return freed(0.05, FreeKind::cache, "Memory was already in good shape",
                          QStringLiteral("Most of what is in use belongs to apps you have open."));
         }, {}},
        {"popover-health", [] { return health(); }, {}},
    };
}

}  // namespace vantry

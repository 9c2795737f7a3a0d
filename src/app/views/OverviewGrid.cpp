#include "app/views/OverviewGrid.h"

#include "app/services/LaunchPhases.h"

#include "app/services/AppShellServicing.h"
#include "app/services/VantryModel.h"
#include "browsers/services/BrowserState.h"
#include "ask/services/AskState.h"
#include "ask/views/AskEntryBand.h"
#include "clean/services/CleanServicing.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/services/DiskState.h"
#include "docket/services/DocketState.h"
#include "docket/views/DocketBand.h"
#include "helper/services/FanServicing.h"
#include "model/DesktopSection.h"
#include "model/services/AppServices.h"
#include "model/services/SettingsState.h"
#include "model/services/PowerState.h"
#include "model/services/MemoryState.h"
#include "processes/services/ProcessState.h"
#include "running/services/StripSelectionState.h"
#include "system/services/VitalsState.h"
#include "monitoring/views/ConsumerStripe.h"
#include "overview/OverviewVerdict.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/services/OverviewRefresh.h"
#include "overview/views/BentoSection.h"
#include "processes/services/ProcessServicing.h"
#include "app/services/PermissionsState.h"
#include "app/views/OverviewBoardSources.h"
#include "app/views/OverviewSheets.h"
#include "ui/views/DetailSheet.h"
#include "ui/views/KitEnvironment.h"

#include <QEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

constexpr double kSide = 40;
constexpr double kBoardTop = 20;
constexpr double kStripeTop = 24;
constexpr double kBottom = 40;

std::unique_ptr<icu::Calendar> calendarNow() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    return U_FAILURE(status) ? nullptr : std::move(calendar);
}

// The user's given name, read once per run.
const std::string& givenNameOnce() {
    static const std::string name = accountGivenName();
    return name;
}

// Below the band: the board and the strip, centred on the lane.
class BelowBand : public QWidget {
public:
    BelowBand(QWidget* parent) : QWidget(parent) {}
    std::function<int(int)> heightFor;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return heightFor ? heightFor(width) : 0; }
    QSize sizeHint() const override { return {1080, heightForWidth(1080)}; }
};

}  // namespace

double OverviewGrid::laneFor(double width) {
    if (!(width > 0)) return 760;
    return std::min(std::max(width - 2 * kSide, 0.0), 1300.0);
}

OverviewGrid::OverviewGrid(VantryModel& model, QWidget* parent, Machine machine)
    : QWidget(parent),
      model_(model),
      cards_(&model.overviewCards()),
      boardState_(std::make_unique<OverviewBoardState>()) {
    boardState_->setGivenName(machine.givenName ? *machine.givenName : givenNameOnce());
    strip_ = new StripSelectionState(this);

    // The board's readings, with what lives above the overview filled in.
    OverviewSources sources = overviewBoardSources(model, QPointer<QWidget>(this));
    if (machine.volumeName) sources.volumeName = [name = *machine.volumeName] { return name; };
    refresh_ = new OverviewRefresh(*boardState_, std::move(sources), this);

    DocketBandContext context;
    context.checkup = [&model] { model.navigate(DesktopSection::checkup); };
    context.openRecord = [&model] { model.navigate(DesktopSection::clean); };
    context.asksAbout = [&model] { return model.ask().availability() == AskAvailability::ready; };
    context.words = [this](const Docket& docket) { return words(docket); };
    context.waitingPhrase = [](int count) { return OverviewVerdict::countPhrase(count); };
    page_ = new DocketPage(model.docket(), std::move(context), this);
    // The ask band under the greeting while the assistant can answer; the
    // header lays itself out again as the band's availability or chips change.
    if (DocketPageHeader* header = page_->band()->header()) {
        auto* ask = new AskEntryBand(model.ask());
        header->setAskBand(ask, [ask](double collapse) { ask->setCollapse(collapse); });
        const auto refit = [header, &model] { header->setAsksAbout(model.ask().availability() == AskAvailability::ready); };
        connect(&model.ask(), &AskState::availabilityChanged, header, refit);
        connect(&model.ask(), &AskState::suggestionsChanged, header, refit);
    }

    below_ = new BelowBand(nullptr);
    board_ = new BentoSection(model.overviewCards(), *boardState_,
                              {.open = [this](BentoWidget widget) { openCard(widget); },
                               .cardAction = [this](const BentoCard& card) { cardAction(card); },
                               .setFanMode =
                                   [this](FanMode mode) {
                                       const AppServices* services = KitEnvironment::of(this).services;
                                       if (services && services->fans) services->fans->setMode(mode);
                                   },
                               .openPage = [&model](DesktopSection section) { model.navigate(section); },
                               .offersPage =
                                   [&model](DesktopSection section) {
                                       return isAllowed(section, model.settings().features());
                                   }},
                              below_);
    stripe_ = new ConsumerStripe(
        model.process(), model.memory(), *strip_, laneFor(0),
        [&model](const std::string& bundlePath) { openAppDetailSheet(model, bundlePath); },
        [&model] { model.navigate(DesktopSection::appsRunning); }, std::move(machine.desktopApp), below_);
    static_cast<BelowBand*>(below_)->heightFor = [this](int width) {
        const double lane = laneFor(width);
        const double board = board_->heightForWidth(static_cast<int>(lane));
        const double stripe = stripe_->hasHeightForWidth() ? stripe_->heightForWidth(static_cast<int>(lane))
                                                           : stripe_->sizeHint().height();
        return static_cast<int>(std::ceil(kBoardTop + board + kStripeTop + stripe + kBottom));
    };
    below_->installEventFilter(this);
    page_->setBelow(below_);

    connect(board_, &BentoSection::heightChanged, this, &OverviewGrid::relayoutBelow);
    connect(boardState_.get(), &OverviewBoardState::rowsChanged, page_->band(), &DocketBand::refreshWhenSeen);
    // Entering arranging mode closes the detail that is open.
    connect(&model.overviewCards(), &OverviewCardsState::editingChanged, this, [this, &model] {
        if (model.overviewCards().editing()) model.setOverviewSheet(std::nullopt);
    });
    // The board's first readings come right after the launch's first frame
    // (at once on any later visit): the window shows without waiting for them.
    LaunchPhases::shared().afterFirstFrame([self = QPointer(this)] {
        if (self) self->refresh_->refreshNow();
    });
}

OverviewGrid::~OverviewGrid() {
    // The board's session ends with the page (the model may be gone already
    // when the window goes at quit).
    if (cards_) cards_->setBentoSession({});
    // The band's children (the board among them) go before it does: asked
    // for its height meanwhile, it must not read them.
    static_cast<BelowBand*>(below_)->heightFor = nullptr;
}

DocketHeaderWords OverviewGrid::words(const Docket& docket) const {
    const Date now = std::chrono::system_clock::now();
    const auto calendar = calendarNow();
    DocketHeaderWords made;
    if (calendar) {
        made.greeting = QString::fromStdString(overviewGreeting(boardState_->givenName(), now, *calendar));
        made.stamp = QString::fromStdString(overviewDateLine(now, *calendar));
    }
    const OverviewVerdict verdict =
        OverviewVerdict::make(boardState_->concerns(), verdictTasks(docket.tasks), docket.complete);
    made.verdict = verdict.sentence;
    made.emphasis = verdict.emphasis;
    made.needsYouNow = verdict.needsYouNow;
    return made;
}

void OverviewGrid::openCard(BentoWidget widget) {
    // One detail at a time: a card's sheet replaces the digest's.
    const auto openSheet = [this](const std::function<void()>& open) {
        page_->sheets()->dismissIfOpen();
        open();
    };
    switch (widget) {
        case BentoWidget::iCloud: return;
        case BentoWidget::thisMac: openSheet([this] { openMachineProfileSheet(model_); }); return;
        case BentoWidget::apps: model_.navigate(DesktopSection::apps); return;
        case BentoWidget::browsers: model_.navigate(DesktopSection::browserProfiles); return;
        default: break;
    }
    const auto wanted = domain(widget);
    if (!wanted) return;
    // The tile as it reads now; a tile still waiting opens nothing.
    for (const OverviewTiles::Slot& slot : boardState_->tiles()) {
        if (slot.id() != *wanted) continue;
        if (const MetricTile* tile = slot.ready()) {
            const MetricTile shown = *tile;
            openSheet([this, shown] { openMetricSheet(model_, shown); });
        }
        return;
    }
}

void OverviewGrid::cardAction(const BentoCard& card) {
    const AppServices* services = KitEnvironment::of(this).services;
    switch (card.widget) {
        case BentoWidget::speed: {
            if (!card.content) return;
            const auto* sentence = std::get_if<SentenceContent>(&card.content->payload());
            if (!sentence || sentence->subjectNames.empty()) return;
            std::vector<std::string> paths;
            for (const WidgetArtworkRef& subject : sentence->subjects) {
                if (subject.kind == WidgetArtworkRef::Kind::app) paths.push_back(subject.text);
            }
            if (paths.empty()) return;
            // Only the processes of the scan the sentence was made from, by
            // pid and start time: a pid that left it is never signalled.
            const std::vector<ProcessToken>& targets = boardState_->board().speedQuitTargets;
            if (targets.empty() || !services || !services->processes) return;
            std::optional<std::string> second;
            if (paths.size() >= 2) second = paths[1];
            services->processes->quitWithReceipt(sentence->subjectNames.front(), paths.front(), targets, second);
            return;
        }
        case BentoWidget::restart:
            if (AppShellServicing* shell = model_.shell()) shell->restartMac();
            return;
        case BentoWidget::updates:
            if (AppShellServicing* shell = model_.shell();
                shell && shell->canOpenSystemSettingsPane(SystemSettingsLink::softwareUpdate)) {
                shell->openSystemSettingsPane(SystemSettingsLink::softwareUpdate);
            }
            return;
        case BentoWidget::bin:
            if (services && services->disk) services->disk->emptyTrash();
            return;
        default: return;
    }
}

void OverviewGrid::relayoutBelow() {
    const double width = below_->width();
    const double lane = laneFor(width > 0 ? width : this->width());
    const double left = std::max((width - lane) / 2, 0.0);
    board_->setLane(lane);
    const int boardHeight = board_->heightForWidth(static_cast<int>(lane));
    board_->setGeometry(QRectF(left, kBoardTop, lane, boardHeight).toRect());
    stripe_->setLane(lane);
    const double stripeWidth = std::min(lane, ConsumerStripe::kContentCap);
    const int stripeHeight = stripe_->hasHeightForWidth() ? stripe_->heightForWidth(static_cast<int>(stripeWidth))
                                                          : stripe_->sizeHint().height();
    stripe_->setGeometry(QRectF(left, kBoardTop + boardHeight + kStripeTop, stripeWidth, stripeHeight).toRect());
    below_->updateGeometry();
}

bool OverviewGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == below_) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) relayoutBelow();
        // A tap on empty space clears the strip's selection and closes the detail.
        if (event->type() == QEvent::MouseButtonPress) {
            strip_->clear();
            if (model_.overviewSheet()) model_.setOverviewSheet(std::nullopt);
            page_->sheets()->dismissIfOpen();
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && !model_.overviewCards().editing()) {
                marqueeStart_ = mouse->position();
                marqueeDragging_ = false;
                return true;  // the page takes the press, so the drag's moves come here
            }
        }
        if (event->type() == QEvent::MouseMove && marqueeStart_) {
            const QPointF at = static_cast<QMouseEvent*>(event)->position();
            if (!marqueeDragging_ && QLineF(*marqueeStart_, at).length() < 4) return true;
            marqueeDragging_ = true;
            // The band lives in the row's space, where the tiles report their frames.
            const QWidget* space = stripe_->tileArea();
            strip_->dragChanged(space->mapFrom(below_, *marqueeStart_), space->mapFrom(below_, at), [this] {
                std::vector<std::string> ids;
                for (const auto& tile : stripe_->shownTiles()) ids.push_back(tile.app.bundlePath);
                return ids;
            });
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && marqueeStart_) {
            if (marqueeDragging_) strip_->dragEnded();
            marqueeStart_.reset();
            marqueeDragging_ = false;
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OverviewGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    page_->setGeometry(rect());
    relayoutBelow();
}

void OverviewGrid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh_->requestRefresh();
}

void OverviewGrid::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The board's session starts afresh when it comes back.
    if (cards_) refresh_->resetSession();
}

}  // namespace vantry

#include "monitoring/views/ConsumerStripe.h"

#include "apps/views/AppIconStack.h"
#include "model/services/AppServices.h"
#include "model/services/FileActionsServicing.h"
#include "model/services/MemoryState.h"
#include "processes/services/ProcessState.h"
#include "running/views/StripMarqueeOverlay.h"
#include "running/views/StripSelectionActions.h"
#include "monitoring/views/StripSkeletonRow.h"
#include "processes/services/ProcessServicing.h"
#include "running/services/RunningAppsReading.h"
#include "running/views/AppTileCard.h"
#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/CardSurface.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"
#include "ui/views/SeenRefresh.h"
#include "ui/views/SystemArtwork.h"
#include "ui/views/VantryButton.h"
#include "ui/views/WrappedText.h"
#include "base/services/LocalizedText.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace {

constexpr int kTile = 164;
constexpr int kGap = 16;
constexpr int kSeparatorFrame = 25;
// The fit counts the paused group without the gap before the overflow tile,
// so beside a paused tile the overflow tile narrows rather than run past the
// row; its sentence wraps in what is left, never narrower than this.
constexpr int kLeastOverflow = 120;

// The hairline between the running and the paused tiles.
class PausedSeparator : public QWidget {
public:
    PausedSeparator() {
        setFixedSize(kSeparatorFrame, kTile);
        hideFromAccessibility(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const double height = 90.2;
        painter.fillRect(QRectF((width() - 1) / 2.0, (this->height() - height) / 2, 1, height),
                         toQColor(KitEnvironment::of(this).color(tokens::inkPrimary.at(0.11))));
    }
};

}  // namespace

ConsumerStripe::ConsumerStripe(ProcessState& process, MemoryState& memory, StripSelectionState& strip, double lane,
                               std::function<void(const std::string&)> openApp, std::function<void()> seeAll,
                               ProcessAppLookup desktopApp, QWidget* parent)
    : QWidget(parent),
      process_(process),
      memory_(memory),
      strip_(strip),
      lane_(lane),
      openApp_(std::move(openApp)),
      seeAll_(std::move(seeAll)),
      desktopApp_(desktopApp ? std::move(desktopApp) : sharedDesktopAppLookup()),
      rowMotion_(new MotionScope(tokens::gentleSpring, 1, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(10);

    StripSelectionActions::Actions actions;
    actions.openPage = [this] {
        if (seeAll_) seeAll_();
    };
    actions.pause = [this] { pauseSelection(); };
    actions.quit = [this] { quitSelection(); };
    actions.clear = [this] { strip_.clear(); };
    actions.reveal = [this](const SelectedApp& app) {
        auto* services = KitEnvironment::of(this).services;
        if (services && services->fileActions) services->fileActions->revealInFinder({app.bundlePath});
    };
    actions.openApp = [this](const SelectedApp& app) {
        if (openApp_) openApp_(app.bundlePath);
    };
    bar_ = new StripSelectionActions(tr("Applications running"), std::move(actions));
    column->addWidget(bar_);

    auto* row = new CardSurface(18);
    row->contentLayout()->setContentsMargins(24, 22, 24, 22);
    tiles_ = new QWidget;
    tiles_->setFixedHeight(kTile);
    tiles_->installEventFilter(this);
    row->contentLayout()->addWidget(tiles_);
    column->addWidget(row);
    overlay_ = new StripMarqueeOverlay(strip_, tiles_);
    separator_ = new PausedSeparator;
    separator_->setParent(tiles_);
    separator_->hide();
    skeleton_ = new StripSkeletonRow(tiles_);
    // The running-apps page's own words for a scan that found nothing to show.
    empty_ = new KitText(tr("Nothing else is open right now."), styleFont(TextStyle::callout), tokens::inkMuted, tiles_);
    empty_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    empty_->hide();

    connect(rowMotion_, &MotionScope::valueChanged, this, &ConsumerStripe::placeRow);
    // Readings come every few seconds: a window off screen lays out its tiles once it is seen.
    seen_ = new SeenRefresh(this, [this] { render(); });
    auto renderSeen = [this] { seen_->request(); };
    connect(&process_, &ProcessState::snapshotChanged, this, renderSeen);
    connect(&process_, &ProcessState::suspendedPidsChanged, this, renderSeen);
    connect(&process_, &ProcessState::activationChanged, this, renderSeen);
    connect(&process_, &ProcessState::audioPidsChanged, this, renderSeen);
    connect(&memory_, &MemoryState::snapshotChanged, this, renderSeen);
    connect(&strip_, &StripSelectionState::pinnedChanged, this, &ConsumerStripe::render);
    connect(&strip_, &StripSelectionState::selectionChanged, this, &ConsumerStripe::refreshBar);
    render();
}

double ConsumerStripe::usableWidth(double lane) { return lane > kContentCap ? 1252 : std::max(lane - 48, 0.0); }

void ConsumerStripe::setLane(double lane) {
    if (lane == lane_) return;
    lane_ = lane;
    render();
}

AppTileCard* ConsumerStripe::card(const std::string& id) const {
    auto found = cards_.find(id);
    return found == cards_.end() ? nullptr : found->second;
}

std::vector<AppTile> ConsumerStripe::orderedTiles() const {
    const Date now = std::chrono::system_clock::now();
    auto apps = runningApps(process_, now, desktopApp_);
    return strip_.ordered(composeAppTiles(apps, appBentoEvidence(process_, memory_, apps), RunningReading::memory, now));
}

std::vector<std::string> ConsumerStripe::shownIds() const {
    std::vector<std::string> ids;
    for (const auto& tile : shown_) ids.push_back(tile.app.bundlePath);
    return ids;
}

void ConsumerStripe::render() {
    const std::vector<AppTile> ordered = orderedTiles();
    std::vector<AppTile> running;
    std::vector<AppTile> paused;
    // While the order holds, a tile just paused keeps its place among the rest.
    const bool held = !strip_.pinned().empty();
    for (const auto& tile : ordered) (held || tile.app.pause.paused.empty() ? running : paused).push_back(tile);
    const RunningStripFit fit =
        fitStripTiles(usableWidth(lane_), static_cast<int>(running.size()), static_cast<int>(paused.size()));

    const std::vector<std::string> before = shownIds();
    shown_.assign(running.begin(), running.begin() + std::min<std::ptrdiff_t>(fit.shown, std::ssize(running)));
    if (fit.pausedSlot && !paused.empty()) shown_.push_back(paused.front());
    overflow_ = fit.overflows ? fit.hidden : 0;

    // The further apps: the ordered list past the shown tiles.
    std::vector<AppTile> further;
    if (fit.overflows && ordered.size() > shown_.size()) further.assign(ordered.begin() + std::ssize(shown_), ordered.end());

    // Cards are kept per app, so hover and turning survive a new scan.
    std::map<std::string, AppTileCard*> kept;
    for (const auto& tile : shown_) {
        const std::string id = tile.app.bundlePath;
        AppTileCard* card = this->card(id);
        if (card) {
            card->setTile(tile);
        } else {
            AppTileCard::Actions actions;
            actions.turn = [this, id] {
                turn(id);
            };
            actions.pick = [this, id] { pick(id); };
            actions.pause = [this, id] {
                for (const auto& shown : shown_)
                    if (shown.app.bundlePath == id) pauseApp(shown);
            };
            actions.resume = [this, id] {
                for (const auto& shown : shown_)
                    if (shown.app.bundlePath == id) resumeApp(shown);
            };
            actions.quit = [this, id] {
                for (const auto& shown : shown_)
                    if (shown.app.bundlePath == id) quitApp(shown);
            };
            actions.details = [this, id] {
                if (openApp_) openApp_(id);
            };
            card = new AppTileCard(tile, true, turned_ == id, strip_.selection().ids.contains(id),
                                   AppTileCard::Actions::holdingFirst([this] { holdOrder(); }, std::move(actions)),
                                   tiles_);
            card->installEventFilter(this);
            card->show();
        }
        kept[id] = card;
    }
    for (auto& [id, card] : cards_) {
        if (kept.contains(id)) continue;
        card->hide();
        card->deleteLater();
    }
    cards_ = std::move(kept);

    if (overflowTile_) {
        overflowTile_->hide();
        overflowTile_->deleteLater();
        overflowTile_ = nullptr;
        overflowText_ = nullptr;
        overflowIcons_ = nullptr;
    }
    if (fit.overflows) overflowTile_ = makeOverflowTile(further);
    // Read and none is not still reading.
    const bool read = process_.snapshot().has_value();
    skeleton_->setVisible(shown_.empty() && !read);
    empty_->setVisible(shown_.empty() && read);

    const std::vector<std::string> after = shownIds();
    if (after != before) {
        strip_.setOrder(after);
        strip_.retainShown(after);
        if (turned_ && std::find(after.begin(), after.end(), *turned_) == after.end()) turned_.reset();
    }
    for (auto& [id, card] : cards_) card->setTurned(turned_ == id);
    layoutRow(after != before);
    refreshBar();
}

QWidget* ConsumerStripe::makeOverflowTile(const std::vector<AppTile>& further) {
    auto* button = new VantryButton(VantryButtonStyle{18, false, true, 0}, tiles_);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tr("Open Applications running"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(9);
    std::vector<QIcon> icons;
    for (std::size_t i = 0; i < further.size() && i < 4; ++i) icons.push_back(SystemArtwork::iconForFile(further[i].app.bundlePath));
    if (!icons.empty()) {
        overflowIcons_ = new AppIconStack(std::move(icons), 28, 0.42, tokens::surfaceCard);
        column->addWidget(overflowIcons_);
    }
    const bool needsYou = std::any_of(further.begin(), further.end(), [](const AppTile& tile) { return tile.needsAttention(); });
    const QString sentence = QString::fromStdString(
        needsYou ? localizedCount("{count, plural, one {# more is open.} other {# more are open.}}", overflow_)
                 : localizedCount("{count, plural, one {# more is open and it doesn't need you.} "
                                  "other {# more are open and none of them needs you.}}",
                                  overflow_));
    overflowText_ = new KitText(sentence, FontSpec{12}, tokens::inkMuted);
    growsWithLines(overflowText_);
    column->addWidget(overflowText_);
    column->addStretch(1);
    button->setContent(content);
    button->setText(sentence);
    connect(button, &QAbstractButton::clicked, this, [this] {
        if (seeAll_) seeAll_();
    });
    button->show();
    return button;
}

void ConsumerStripe::layoutRow(bool animated) {
    tiles_->setMinimumWidth(0);
    // Pieces already on the row move from where they stand; new ones start in place.
    auto from = [](QWidget* widget, const QRect& target) { return widget->isVisible() ? widget->geometry() : target; };
    std::map<std::string, std::pair<QRect, QRect>> moves;
    int x = 0;
    bool separated = false;
    for (const auto& tile : shown_) {
        const std::string& id = tile.app.bundlePath;
        if (!tile.app.pause.paused.empty() && !separated) {
            const QRect target(x, 0, kSeparatorFrame, kTile);
            separatorMove_ = {from(separator_, target), target};
            x += kSeparatorFrame + kGap;
            separated = true;
        }
        const QRect target(x, 0, kTile, kTile);
        moves[id] = {from(cards_.at(id), target), target};
        x += kTile + kGap;
    }
    cardMoves_ = std::move(moves);
    separator_->setVisible(separated);
    if (overflowTile_) {
        const int room = static_cast<int>(usableWidth(lane_)) - x;
        const QRect target(x, 0, std::clamp(room, kLeastOverflow, kTile), kTile);
        overflowMove_ = {target, target};
    }
    skeleton_->setGeometry(tiles_->rect());
    empty_->setGeometry(tiles_->rect());
    overlay_->setGeometry(tiles_->rect());
    overlay_->raise();
    // The selection space holds where the tiles end up.
    for (const auto& [id, move] : cardMoves_) strip_.setFrame(id, QRectF(move.second));
    rowMotion_->changeWith(0, std::nullopt);
    if (animated) rowMotion_->change(1, KitEnvironment::of(this).reduceMotion);
    else rowMotion_->changeWith(1, std::nullopt);
    placeRow(rowMotion_->value());
}

void ConsumerStripe::placeRow(double progress) {
    auto between = [progress](const std::pair<QRect, QRect>& move) {
        const QPoint start = move.first.topLeft();
        const QPoint end = move.second.topLeft();
        return QRect(start + (end - start) * progress, move.second.size());
    };
    for (const auto& [id, move] : cardMoves_) {
        if (auto found = cards_.find(id); found != cards_.end()) found->second->setGeometry(between(move));
    }
    if (!separator_->isHidden()) separator_->setGeometry(between(separatorMove_));
    if (overflowTile_) overflowTile_->setGeometry(between(overflowMove_));
}

void ConsumerStripe::refreshBar() {
    std::vector<SelectedApp> apps;
    for (const auto& tile : shown_) {
        if (!strip_.selection().ids.contains(tile.app.bundlePath)) continue;
        apps.push_back({tile.app.bundlePath, tile.app.name, tile.app.bundlePath, !tile.app.pause.pausable.empty()});
    }
    bar_->setSelection(strip_.selection(), std::move(apps));
    for (auto& [id, card] : cards_) card->setSelected(strip_.selection().ids.contains(id));
}

void ConsumerStripe::turn(const std::string& id) {
    strip_.clear();
    turned_ = turned_ == id ? std::nullopt : std::optional(id);
    for (auto& [cardId, card] : cards_) card->setTurned(turned_ == cardId);
}

void ConsumerStripe::holdOrder() {
    std::vector<std::string> current;
    for (const auto& tile : orderedTiles()) current.push_back(tile.app.bundlePath);
    strip_.tilePressed(current);
}

void ConsumerStripe::pick(const std::string& id) {
    turned_.reset();
    for (auto& [cardId, card] : cards_) card->setTurned(false);
    std::vector<std::string> current;
    if (strip_.pinned().empty()) {
        for (const auto& tile : orderedTiles()) current.push_back(tile.app.bundlePath);
    }
    strip_.toggle(id, current);
}

void ConsumerStripe::pauseApp(const AppTile& tile) {
    auto* services = KitEnvironment::of(this).services;
    if (!services || !services->processes) return;
    auto targets = tile.app.tokens(tile.app.pause.pausable);
    if (!targets.empty()) services->processes->pause(std::move(targets));
}

void ConsumerStripe::resumeApp(const AppTile& tile) {
    auto* services = KitEnvironment::of(this).services;
    if (!services || !services->processes) return;
    auto targets = tile.app.tokens(tile.app.pause.paused);
    if (!targets.empty()) services->processes->resume(std::move(targets));
}

void ConsumerStripe::quitApp(const AppTile& tile) {
    auto* services = KitEnvironment::of(this).services;
    if (!services || !services->processes) return;
    // The service asks the app to quit only while the latest scan still holds it.
    if (tile.app.quittable.empty()) return;  // nothing of it is the user's to end
    services->processes->quitApp(tile.app.name, false, tile.app.bundlePath, tile.app.quitTokens());
}

void ConsumerStripe::pauseSelection() {
    std::vector<ProcessToken> targets;
    for (const auto& tile : shown_) {
        if (!strip_.selection().ids.contains(tile.app.bundlePath)) continue;
        for (const auto& token : tile.app.tokens(tile.app.pause.pausable)) targets.push_back(token);
    }
    if (targets.empty()) return;
    if (auto* services = KitEnvironment::of(this).services; services && services->processes) {
        services->processes->pause(std::move(targets));
    }
    strip_.clear();
}

void ConsumerStripe::quitSelection() {
    for (const auto& tile : shown_)
        if (strip_.selection().ids.contains(tile.app.bundlePath)) quitApp(tile);
    strip_.clear();
}

bool ConsumerStripe::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tiles_) {
        // Only a mouse event is read as one.
        const auto position = [event] { return static_cast<QMouseEvent*>(event)->position(); };
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
                dragStart_ = position();
                return true;  // the area takes the press, so the drag's moves come here
            case QEvent::MouseMove:
                if (!dragStart_) return false;
                if (!dragging_ && QLineF(*dragStart_, position()).length() < 4) return false;
                dragging_ = true;
                strip_.dragChanged(*dragStart_, position(), [this] {
                    std::vector<std::string> ids;
                    for (const auto& tile : orderedTiles()) ids.push_back(tile.app.bundlePath);
                    return ids;
                });
                return true;
            case QEvent::MouseButtonRelease:
                if (dragging_) strip_.dragEnded();
                dragging_ = false;
                dragStart_.reset();
                return false;
            case QEvent::Leave:
            case QEvent::Hide:
                // Tiles rebuilt under a resting pointer send a leave too: the pointer says.
                if (!tiles_->isVisible() || !tiles_->rect().contains(tiles_->mapFromGlobal(QCursor::pos())))
                    strip_.setPointerOnBoard(false);
                return false;
            case QEvent::Resize:
                overlay_->setGeometry(tiles_->rect());
                skeleton_->setGeometry(tiles_->rect());
                empty_->setGeometry(tiles_->rect());
                return false;
            default: return false;
        }
    }
    // A tile moved or resized reports its frame in the selection space
    // (where it comes to rest, while the row moves).
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && !rowMotion_->isAnimating()) {
        for (const auto& [id, card] : cards_) {
            if (card == watched) strip_.setFrame(id, QRectF(card->geometry()));
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vantry

/*
 * Shows the model's raised sheets one at a time over the parent widget. Model signals lead to
 * refresh, which closes a sheet whose flag has dropped and then presents the first raised one in
 * the declared order. Dismissal runs the other way: dismissCurrent changes the model or calls a
 * service, and the card goes only once refresh finds its sheet no longer raised. current_, card_
 * and shownOverview_ are set together in present and cleared together in close. Placement is done
 * by placeCard alone, which runs on resizes, on steps of the rise and on changes in a card's
 * height.
 */
#include "app/views/SheetHost.h"

#include "app/services/AppShellServicing.h"
#include "app/services/VantryModel.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "model/services/AppServices.h"
#include "disk/views/DiskDeleteModal.h"
#include "monitoring/views/MemoryRescueSheet.h"
#include "app/views/DesktopOnboardingView.h"
#include "app/views/FreeUpSheet.h"
#include "app/views/OverviewSheets.h"
#include "processes/views/BatterySaverView.h"
#include "app/views/TranscriptsSheet.h"
#include "ui/views/AboutView.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"
#include "ui/views/VantryButton.h"

#include <QEvent>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <array>

namespace vantry {

namespace {

// The order in which refresh looks for a raised sheet, so position means priority. A sheet missing
// from this list would never be presented, and anyRaised would not count it.
constexpr std::array kDeclaredOrder{SheetHost::Sheet::onboarding, SheetHost::Sheet::freeUp,
                                    SheetHost::Sheet::batterySaver,
                                    SheetHost::Sheet::memoryRescue, SheetHost::Sheet::about,
                                    SheetHost::Sheet::diskReview, SheetHost::Sheet::overviewSheet,
                                    SheetHost::Sheet::transcripts};

// A sheet that is not built yet: its name and a way to close it.
class PlaceholderSheet : public CardSurface {
public:
    PlaceholderSheet(const QString& title, std::function<void()> dismiss) : CardSurface(26) {
        setFixedWidth(420);
        auto* column = contentLayout();
        column->setContentsMargins(32, 32, 32, 24);
        column->setSpacing(24);
        auto* name = new KitText(title, styleFont(TextStyle::title2, FontWeight::bold), tokens::inkLabel);
        name->setAlignment(Qt::AlignHCenter);
        column->addWidget(name, 0, Qt::AlignHCenter);
        auto* close = new VantryButton;
        close->setText(SheetHost::tr("Close"));
        close->setCursor(Qt::PointingHandCursor);
        column->addWidget(close, 0, Qt::AlignHCenter);
        connect(close, &QAbstractButton::clicked, this, [dismiss] { dismiss(); });
    }
};

}  // namespace

SheetHost::SheetHost(VantryModel& model, QWidget* parent)
    : QWidget(parent), model_(model), rise_(new MotionScope(std::nullopt, 0, this)) {
    connect(rise_, &MotionScope::valueChanged, this, &SheetHost::placeCard);
    setAttribute(Qt::WA_NoSystemBackground);
    // The parent must not be null. Its resize events are what keep this host as large as the
    // window.
    parent->installEventFilter(this);
    auto* escape = EscapeShortcut::make(this, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // A sheet that answers Escape itself (discarding what it holds) does so.
        if (!card_ || !EscapeShortcut::triggerOwn(card_)) dismissCurrent();
    });
    connect(&model, &VantryModel::sheetsChanged, this, &SheetHost::refresh);
    connect(&model, &VantryModel::phaseChanged, this, &SheetHost::refresh);
    connect(&model, &VantryModel::onboardingChanged, this, &SheetHost::refresh);
    connect(&model.diskScan(), &DiskScanState::reviewChanged, this, &SheetHost::refresh);
    hide();
    // A flag may be up before the host exists, as with onboarding on a first run, so the state is
    // read once here without waiting for a signal.
    refresh();
}

QString SheetHost::placeholderTitle(Sheet sheet) {
    switch (sheet) {
        case Sheet::onboarding: return tr("Welcome to Vantry");
        case Sheet::freeUp: return tr("Free Up Memory");
        case Sheet::batterySaver: return tr("Battery Saver");
        case Sheet::memoryRescue: return tr("Memory Rescue");
        case Sheet::about: return tr("About Vantry");
        case Sheet::diskReview: return tr("Review");
        case Sheet::overviewSheet: return tr("Details");
        case Sheet::transcripts: return tr("Transcripts");
    }
    return {};
}

bool SheetHost::isRaised(const VantryModel& model, Sheet sheet) {
    switch (sheet) {
        case Sheet::onboarding: return model.needsOnboarding();
        // The phase alone is not enough: while the popover is visible this sheet counts as
        // lowered, even during a run.
        case Sheet::freeUp: return model.phase() != Phase::overview && !model.popoverVisible;
        case Sheet::batterySaver: return model.showBatterySaver();
        case Sheet::memoryRescue: return model.showMemoryRescue();
        case Sheet::about: return model.showAbout();
        case Sheet::diskReview: return model.diskScan().reviewPlan().has_value();
        case Sheet::overviewSheet: return model.overviewSheet().has_value();
        case Sheet::transcripts: return model.showTranscripts();
    }
    return false;
}

bool SheetHost::anyRaised(const VantryModel& model) {
    return std::ranges::any_of(kDeclaredOrder, [&model](Sheet sheet) { return isRaised(model, sheet); });
}

void SheetHost::refresh() {
    // The model has the last word: a sheet lowered from elsewhere goes away here just as a
    // dismissed one does.
    if (current_ && !isRaised(*current_)) close();
    // Another overview sheet takes the place of the one shown.
    if (current_ == Sheet::overviewSheet && model_.overviewSheet() != shownOverview_) close();
    // A sheet on show is not displaced by one of higher priority. If onboarding is raised while
    // About is open, it waits until About has been closed.
    if (current_) return;
    // With freeUp and about both raised, freeUp is presented and the loop stops. Once it is
    // dismissed, the next refresh reaches about.
    for (Sheet sheet : kDeclaredOrder) {
        if (isRaised(sheet)) {
            present(sheet);
            return;
        }
    }
}

// Called from refresh only when no sheet is shown, so there is no old card to clear away here.
void SheetHost::present(Sheet sheet) {
    // A sheet is never left under the status panel.
    if (const AppServices* services = KitEnvironment::of(this).services; services && services->shell)
        services->shell->closeStatusPanel();
    current_ = sheet;
    shownOverview_ = sheet == Sheet::overviewSheet ? model_.overviewSheet() : std::nullopt;
    card_ = makeCard(sheet);
    // Changing the parent hides a widget in Qt, which is why the card is shown explicitly further
    // down.
    card_->setParent(this);
    // Opening About is a change made on the quick spring; the other sheets,
    // and every sheet under Reduce Motion, stand in their place at once.
    rise_->changeWith(sheet == Sheet::about ? 1 : 0, std::nullopt);
    // The value has just been put at 1 without animation, so the spring travels from 1 to 0 and
    // the card starts 24 pixels below its place.
    if (sheet == Sheet::about && !KitEnvironment::of(this).reduceMotion) rise_->changeWith(0, tokens::quickSpring);
    else rise_->changeWith(0, std::nullopt);
    placeCard();
    card_->show();
    // A changed size brings a resizeEvent, which places the card again for the new size. The
    // placement above used the size the host had until now.
    setGeometry(parentWidget()->rect());
    raise();
    QWidget::show();
    // The host's Escape shortcut fires only while the focus is on the host or inside it, so the
    // focus has to move into the card.
    card_->setFocus();
}

void SheetHost::close() {
    // Cleared first, so that a late call from the card's dismiss function finds no matching sheet
    // and does nothing.
    current_.reset();
    shownOverview_.reset();
    // The card may be closing from inside its own button's click.
    ChildSwap::retire(card_);
    card_ = nullptr;
    // refresh may go straight on to present the next raised sheet, which shows the host again.
    hide();
}

void SheetHost::dismissCurrent() {
    if (!current_) return;
    const AppServices* services = KitEnvironment::of(this).services;
    switch (*current_) {
        case Sheet::onboarding:
            // Without a shell service nothing changes in the model, so onboarding stays raised and
            // the refresh below keeps its card.
            if (services && services->shell) services->shell->completeOnboarding();
            break;
        // The ring runs to its outcome; the outcome goes back to the overview.
        case Sheet::freeUp:
            if (model_.phase() == Phase::freed) model_.setPhase(Phase::overview);
            break;
        case Sheet::batterySaver:
            if (model_.showBatterySaver()) model_.setShowBatterySaver(false);
            break;
        case Sheet::memoryRescue:
            if (model_.showMemoryRescue()) model_.setShowMemoryRescue(false);
            break;
        case Sheet::about:
            if (model_.showAbout()) model_.setShowAbout(false);
            break;
        case Sheet::diskReview:
            // Cancelling is left to the disk service, which owns the plan. Until the model's
            // review plan is gone, the card stays.
            if (services && services->disk) services->disk->cancelReview();
            break;
        case Sheet::overviewSheet: model_.setOverviewSheet(std::nullopt); break;
        case Sheet::transcripts:
            if (model_.showTranscripts()) model_.setShowTranscripts(false);
            break;
    }
    // A setter above may already have led to refresh through a model signal. Running it again does
    // no harm: it closes only a lowered sheet and presents only when none is shown.
    refresh();
}

QWidget* SheetHost::makeCard(Sheet sheet) {
    // Cards may hold this function longer than they are shown. It acts only while the host exists
    // and the sheet it was made for is still the current one, so an old card cannot dismiss a
    // different kind of sheet.
    auto dismiss = [self = QPointer(this), sheet] {
        if (self && self->current_ == sheet) self->dismissCurrent();
    };
    if (sheet == Sheet::onboarding) return new DesktopOnboardingView(model_);
    if (sheet == Sheet::freeUp) {
        auto* card = new FreeUpSheet(model_, KitEnvironment::of(this).services);
        connect(card, &FreeUpSheet::faceChanged, this, [self = QPointer(this)] {
            // Queued, so that the card is measured after the current signal has been handled. The
            // pointer is checked again inside because the host may be gone by the time the call
            // runs.
            if (self) QMetaObject::invokeMethod(self, [self] { if (self) self->placeCard(); }, Qt::QueuedConnection);
        });
        return card;
    }
    if (sheet == Sheet::about) return new AboutView(dismiss);
    if (sheet == Sheet::batterySaver) return new BatterySaverView(model_.process(), model_.vitals(), model_.power(), dismiss);
    if (sheet == Sheet::memoryRescue) return new MemoryRescueSheet(model_.memory(), model_.vitals(), model_.process(), dismiss);
    if (sheet == Sheet::diskReview) {
        // The disk service is looked up in the environment at each call, so the review holds no
        // service pointer of its own and gets null when there is none.
        auto* review = new DiskReviewSheet(model_.diskScan(), [self = QPointer(this)]() -> DiskServicing* {
            const AppServices* services = self ? KitEnvironment::of(self).services : nullptr;
            return services ? services->disk : nullptr;
        });
        // Keep and Include change how tall the confirmation is.
        connect(&model_.diskScan(), &DiskScanState::selectionChanged, review, [self = QPointer(this)] {
            if (self) QMetaObject::invokeMethod(self, [self] { if (self) self->placeCard(); }, Qt::QueuedConnection);
        });
        return review;
    }
    if (sheet == Sheet::transcripts) return makeTranscriptsSheet(model_, dismiss);
    // The sheet's content comes from the model's optional value, so it is checked before it is
    // read. Without a value the placeholder below is used.
    if (sheet == Sheet::overviewSheet && model_.overviewSheet())
        return makeOverviewSheetCard(model_, *model_.overviewSheet(), dismiss);
    return new PlaceholderSheet(placeholderTitle(sheet), dismiss);
}

void SheetHost::placeCard() {
    // The rise can change value when no card is shown, for instance while a spring is still
    // settling after About was closed.
    if (!card_) return;
    const QSize size = card_->sizeHint().expandedTo(card_->minimumSizeHint());
    // A card larger than the host is cut to the host's size, so it never gets a negative offset.
    // In an 800 by 600 host, a 900 by 400 card becomes 800 by 400 at (0, 100); with the rise at
    // 0.5 it sits 12 pixels lower, at y = 112.
    const QSize shown(std::min(size.width(), width()), std::min(size.height(), height()));
    const int below = static_cast<int>(std::lround(rise_->value() * kRisePixels));
    card_->setGeometry(
        QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2 + below), shown));
}

bool SheetHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        // A hidden host gets its resizeEvent only when it is next shown, so the card is placed
        // here directly. The event is passed on, and the parent still handles its own resize.
        placeCard();
    }
    return QWidget::eventFilter(watched, event);
}

void SheetHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCard();
}

void SheetHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(tokens::scrim, KitEnvironment::of(this)));
}

}  // namespace vantry

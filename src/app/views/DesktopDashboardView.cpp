#include "app/views/DesktopDashboardView.h"

#include "feedback/views/FeedbackOverlay.h"

#include "app/services/LaunchPhases.h"
#include "app/services/VantryModel.h"
#include "apps/services/AppsState.h"
#include "disk/services/DiskState.h"
#include "apps/views/UninstallReviewOverlay.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskQuickLookOverlay.h"
#include "model/AppDefaults.h"
#include "model/services/AppServices.h"
#include "model/services/SettingsState.h"
#include "app/DesktopNavigation.h"
#include "app/views/DesktopPageTable.h"
#include "app/views/DesktopSidebarList.h"
#include "app/views/FirstClearOverlay.h"
#include "app/views/SheetHost.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/FocusPanes.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/NavigationHistoryKey.h"
#include "ui/views/PageChromeBar.h"
#include "ui/views/WindowGround.h"

#include "ui/views/ViewText.h"

#include <QKeySequence>
#include <QPainter>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vantry {

namespace {

std::optional<std::string> titleOf(const std::vector<DesktopSection>& stack) {
    if (stack.empty()) return std::nullopt;
    return std::string(title(stack.back()));
}

// The line between the sidebar and the detail column.
class HairlineHandle : public QSplitterHandle {
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(width() / 2, 0, 1, height()), qcolor(tokens::hairline, KitEnvironment::of(this)));
    }
};

class DashboardSplitter : public QSplitter {
public:
    using QSplitter::QSplitter;

protected:
    QSplitterHandle* createHandle() override { return new HairlineHandle(orientation(), this); }
};

std::optional<ColorScheme> schemeOf(AppearanceMode mode) {
    switch (mode) {
        case AppearanceMode::light: return ColorScheme::light;
        case AppearanceMode::dark: return ColorScheme::dark;
        case AppearanceMode::system: break;
    }
    return std::nullopt;
}

}  // namespace

DesktopDashboardView::DesktopDashboardView(VantryModel& model, QWidget* parent, const Places* places)
    : QWidget(parent),
      model_(model),
      places_(places),
      modelSection_(model.desktopSection()),
      shown_(effectiveSection(model.desktopSection(), model.settings().features())) {
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* ground = new WindowGround(tokens::surfaceWell);
    ground_ = ground;
    outer->addWidget(ground);

    splitter_ = new DashboardSplitter(Qt::Horizontal);
    splitter_->setHandleWidth(5);
    splitter_->setChildrenCollapsible(true);
    sidebar_ = new DesktopSidebarList(model);
    detail_ = new QWidget;
    auto* column = new QVBoxLayout(detail_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    chrome_ = new PageChromeBar;
    column->addWidget(chrome_);
    stack_ = new QStackedWidget;
    column->addWidget(stack_, 1);
    splitter_->addWidget(sidebar_);
    splitter_->addWidget(detail_);
    splitter_->setCollapsible(1, false);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    ground->contentLayout()->addWidget(splitter_);
    for (QWidget* pane : panes()) FocusPanes::mark(pane);
    for (const bool forward : {true, false}) {
        auto* key = new QShortcut(QKeySequence(forward ? Qt::Key_F6 : (Qt::SHIFT | Qt::Key_F6)), this);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, [this, forward] { FocusPanes::cycle(panes(), forward); });
    }

    sidebarCollapsed_ = AppDefaults::boolValue(kSidebarCollapsedKey, false);
    splitter_->setSizes({sidebarCollapsed_ ? 0 : DesktopSidebarList::kIdealWidth, 1000});
    connect(splitter_, &QSplitter::splitterMoved, this, &DesktopDashboardView::sidebarMoved);

    // Each overlay is a tree of widgets the first frame rarely shows: made
    // here only when raised already, else when the model raises it, or
    // after the first frame. Each reads the model's state when made.
    for (auto raised : {&VantryModel::sheetsChanged, &VantryModel::phaseChanged, &VantryModel::onboardingChanged}) {
        connect(&model, raised, this, [this] { makeOverlays(false); });
    }
    connect(&model.diskScan(), &DiskScanState::reviewChanged, this, [this] { makeOverlays(false); });
    connect(&model.apps(), &AppsState::reviewChanged, this, [this] { makeOverlays(false); });
    connect(&model.disk(), &DiskState::categoriesChanged, this, [this] { makeOverlays(false); });
    makeOverlays(false);
    LaunchPhases::shared().afterFirstFrame([self = QPointer(this)] {
        if (self) self->makeOverlays(true);
    });

    connect(&model, &VantryModel::navigationChanged, this, &DesktopDashboardView::navigationChanged);
    connect(&model.settings(), &SettingsState::featuresChanged, this, &DesktopDashboardView::featuresChanged);
    connect(&model.settings(), &SettingsState::changed, this, &DesktopDashboardView::applyAppearance);

    applyAppearance();
    refreshGround();
    writeHistory();
    showPage(shown_);
}

std::vector<QWidget*> DesktopDashboardView::panes() const { return {sidebar_, chrome_, stack_}; }

// Tab goes through the panes in their order, whatever order their widgets
// were made in; outside them (an overlay), the window's own order.
bool DesktopDashboardView::focusNextPrevChild(bool next) {
    if (FocusPanes::tab(panes(), next)) return true;
    return QWidget::focusNextPrevChild(next);
}

bool DesktopDashboardView::sidebarShown() const { return !splitter_->sizes().isEmpty() && splitter_->sizes()[0] > 0; }

void DesktopDashboardView::setSidebarShown(bool shown) {
    const int total = std::max(splitter_->width(), kMinimumWidth);
    const int sidebar = shown ? DesktopSidebarList::kIdealWidth : 0;
    splitter_->setSizes({sidebar, total - sidebar});
    sidebarMoved();
}

// Stored only when it changes, never at the first appearance.
void DesktopDashboardView::sidebarMoved() {
    const bool collapsed = !sidebarShown();
    if (collapsed == sidebarCollapsed_) return;
    sidebarCollapsed_ = collapsed;
    AppDefaults::store().set(kSidebarCollapsedKey, PropertyValue(collapsed));
}

QWidget* DesktopDashboardView::topScreen() const { return stack_->currentWidget(); }

QString DesktopDashboardView::pageTitle() const { return chrome_->title(); }

void DesktopDashboardView::writeHistory() {
    QPointer<VantryModel> model(&model_);
    NavigationHistory history;
    history.backTitle = titleOf(model_.backStack());
    history.forwardTitle = titleOf(model_.forwardStack());
    history.goBack = [model] {
        if (model) model->goBack();
    };
    history.goForward = [model] {
        if (model) model->goForward();
    };
    NavigationHistoryKey::write(splitter_, history);
}

void DesktopDashboardView::navigationChanged() {
    writeHistory();
    const DesktopSection section = model_.desktopSection();
    if (section != modelSection_) {
        modelSection_ = section;
        clearDetailPath();
        // Leaving the disk page dismisses its review and closes the Quick
        // Look walk-through.
        const AppServices* services = KitEnvironment::of(this).services;
        if (section != DesktopSection::disk && services) {
            if (model_.diskScan().reviewPlan() && services->disk) services->disk->cancelReview();
            if (model_.diskScan().quickLook()) model_.diskScan().setQuickLook(std::nullopt);
        }
    }
    featuresChanged();
}

void DesktopDashboardView::featuresChanged() {
    const DesktopSection effective = effectiveSection(model_.desktopSection(), model_.settings().features());
    if (effective == shown_) return;
    showPage(effective);
    runPageEntry();
}

void DesktopDashboardView::showPage(DesktopSection section) {
    shown_ = section;
    clearDetailPath();
    ChildSwap::retire(page_);
    page_ = DesktopPageTable::page(section).make(model_);
    stack_->addWidget(page_);
    stack_->setCurrentWidget(page_);
    chrome_->setTitle(viewText(navigationTitle(section)));
    chrome_->setPage(page_);
    titleWindow();
}

// The window's title names the page shown, as its sidebar row does (the
// Overview's too, whose page draws no title).
void DesktopDashboardView::titleWindow() {
    if (QWidget* top = window(); top != this)
        top->setWindowTitle(QStringLiteral("Vantry \u2014 ") + viewText(title(shown_)));
}

void DesktopDashboardView::pushRoute(const SectionRoute& route) {
    const auto destination = DesktopPageTable::page(shown_).destination;
    QWidget* screen = destination ? destination(model_, route) : nullptr;
    // A route the page does not declare shows nothing.
    if (!screen) screen = new QWidget;
    detailPath_.push_back(route);
    stack_->addWidget(screen);
    stack_->setCurrentWidget(screen);
    chrome_->setPage(screen);
}

void DesktopDashboardView::popRoute() {
    if (detailPath_.empty()) return;
    detailPath_.pop_back();
    QWidget* top = stack_->widget(stack_->count() - 1);
    stack_->removeWidget(top);
    top->deleteLater();
    chrome_->setPage(stack_->currentWidget());
}

void DesktopDashboardView::clearDetailPath() {
    while (!detailPath_.empty()) popRoute();
}

void DesktopDashboardView::runPageEntry() {
    if (!appeared_) return;
    const AppServices* services = KitEnvironment::of(this).services;
    if (!services) return;
    const auto enter = DesktopPageTable::page(shown_).enter;
    if (enter) enter(*services, model_);
}

// The scheme and the card style the settings choose reach the whole window:
// its menu bar, toasts and sheets as well as the pages.
void DesktopDashboardView::applyAppearance() {
    QWidget* target = window();
    if (target != this) {
        // Set here before the view had its window; the window's now speaks for it.
        EnvironmentOverrides own = KitEnvironment::overridesOf(this);
        if (own.colorScheme || own.cardStyle || own.scanEffect) {
            own.colorScheme.reset();
            own.cardStyle.reset();
            own.scanEffect.reset();
            KitEnvironment::setOverrides(this, own);
        }
    }
    EnvironmentOverrides overrides = KitEnvironment::overridesOf(target);
    const auto& settings = model_.settings().values();
    const std::optional<ColorScheme> scheme = schemeOf(settings.appearanceMode);
    if (overrides.colorScheme == scheme && overrides.cardStyle == settings.cardStyle &&
        overrides.scanEffect == settings.scanEffect) {
        return;
    }
    overrides.colorScheme = scheme;
    overrides.cardStyle = settings.cardStyle;
    overrides.scanEffect = settings.scanEffect;
    KitEnvironment::setOverrides(target, overrides);
}

// The ground the pages stand on, in the scheme shown now (the window's
// palette comes from the environment).
void DesktopDashboardView::refreshGround() {
    if (!splitter_) return;  // the environment can speak while the view is being made
    const ViewEnvironment environment = KitEnvironment::of(this);
    EnvironmentOverrides ground = KitEnvironment::overridesOf(splitter_);
    const Rgba well = environment.color(tokens::surfaceWell);
    if (ground.cardGround == well) return;
    ground.cardGround = well;
    KitEnvironment::setOverrides(splitter_, ground);
}

bool DesktopDashboardView::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) applyAppearance();
    if (KitEnvironment::changedFor(event)) refreshGround();
    return QWidget::event(event);
}

void DesktopDashboardView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    titleWindow();
    refreshGround();
    placeOverlays();
    if (appeared_) return;
    appeared_ = true;
    runPageEntry();
}

void DesktopDashboardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeOverlays();
}

void DesktopDashboardView::makeOverlays(bool all) {
    if (overlaysMade_) return;
    VantryModel& model = model_;
    if (!quickLook_ && (all || model.diskScan().quickLook())) quickLook_ = new DiskQuickLookOverlay(model.diskScan(), this);
    if (!firstClear_ && (all || FirstClearOverlay::wanted(model))) {
        firstClear_ = new FirstClearOverlay(model, this);
        connect(firstClear_, &FirstClearOverlay::visibilityChanged, this, &DesktopDashboardView::placeOverlays);
    }
    if (!sheets_ && (all || SheetHost::anyRaised(model))) sheets_ = new SheetHost(model, this);
    if (!feedback_ && (all || model.showFeedback())) {
        FeedbackOverlay::Context feedback;
        feedback.state = &model.feedback();
        QPointer<VantryModel> guarded(&model);
        feedback.isShown = [guarded] { return guarded && guarded->showFeedback(); };
        feedback.service = [this]() -> FeedbackServicing* {
            const AppServices* services = KitEnvironment::of(this).services;
            return services ? services->feedback : nullptr;
        };
        feedback_ = new FeedbackOverlay(std::move(feedback), this);
        connect(&model, &VantryModel::sheetsChanged, feedback_, [this] {
            feedback_->refresh();
            placeOverlays();
        });
        feedback_->refresh();
    }
    if (!uninstallReview_ && (all || model.apps().reviewIDs())) {
        UninstallReviewContext review;
        review.apps = &model.apps();
        review.settings = &model.settings();
        review.power = &model.power();
        review.setRemovalPermanent = [&model](bool permanent) { model.setAppRemovalPermanent(permanent); };
        review.places = places_;
        uninstallReview_ = new UninstallReviewOverlay(std::move(review), this);
        connect(uninstallReview_, &UninstallReviewOverlay::visibilityChanged, this, &DesktopDashboardView::placeOverlays);
    }
    overlaysMade_ = quickLook_ && firstClear_ && sheets_ && feedback_ && uninstallReview_;
    placeOverlays();
}

DiskQuickLookOverlay* DesktopDashboardView::quickLook() {
    makeOverlays(true);
    return quickLook_;
}

SheetHost* DesktopDashboardView::sheets() {
    makeOverlays(true);
    return sheets_;
}

FirstClearOverlay* DesktopDashboardView::firstClear() {
    makeOverlays(true);
    return firstClear_;
}

FeedbackOverlay* DesktopDashboardView::feedbackOverlay() {
    makeOverlays(true);
    return feedback_;
}

UninstallReviewOverlay* DesktopDashboardView::uninstallReview() {
    makeOverlays(true);
    return uninstallReview_;
}

// In their order from the bottom: first clear, sheets, the uninstall modal
// while open, feedback.
void DesktopDashboardView::placeOverlays() {
    if (quickLook_) quickLook_->place(rect());
    if (firstClear_) {
        firstClear_->place(rect());
        firstClear_->raise();
    }
    if (sheets_) {
        sheets_->setGeometry(rect());
        sheets_->raise();
    }
    // The uninstall modal covers the whole window while it is open.
    if (uninstallReview_) {
        uninstallReview_->place(rect());
        if (uninstallReview_->isVisible()) uninstallReview_->raise();
    }
    if (feedback_) {
        feedback_->place(rect());
        feedback_->raise();
    }
}

}  // namespace vantry

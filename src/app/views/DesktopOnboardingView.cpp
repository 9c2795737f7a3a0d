#include "app/views/DesktopOnboardingView.h"

#include "app/services/AppShellServicing.h"
#include "app/services/VantryModel.h"
#include "model/services/AppServices.h"
#include "app/services/PermissionsServicing.h"
#include "app/services/PermissionsState.h"
#include "app/views/OnboardingPageView.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/PillButton.h"
#include "ui/views/QuietTextButton.h"

#include <QHBoxLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace {

constexpr int kPageWidth = 470;
constexpr int kPageMinimumHeight = 467;
constexpr AnimationSpec kPageSpring = AnimationSpec::spring(0.45, 0.9);

QString label(const std::string& english) { return DesktopOnboardingView::tr(english.c_str()); }

// Where the pages stand: each as wide as the page column, at least 467
// high; a permission page from the top, the others centred.
class PageStage final : public QWidget {
public:
    PageStage() = default;

    void place() {
        int height = kPageMinimumHeight;
        for (auto* page : findChildren<OnboardingPageView*>(Qt::FindDirectChildrenOnly)) {
            if (page->isHidden()) continue;
            height = std::max(height, page->layout()->hasHeightForWidth() ? page->layout()->heightForWidth(kPageWidth)
                                                                          : page->sizeHint().height());
        }
        setMinimumHeight(height);
        for (auto* page : findChildren<OnboardingPageView*>(Qt::FindDirectChildrenOnly)) {
            const int own = page->layout()->hasHeightForWidth() ? page->layout()->heightForWidth(kPageWidth)
                                                                : page->sizeHint().height();
            const bool top = page->page().kind == OnboardingPage::Kind::permission;
            const int shown = top ? std::max(own, this->height()) : own;
            const int y = top ? 0 : std::max(0, (this->height() - own) / 2);
            page->setGeometry(QRect(QPoint(0, y), QSize(kPageWidth, shown)));
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
};

}  // namespace

// MARK: - Step dots

OnboardingStepDots::OnboardingStepDots(int count, QWidget* parent)
    : QWidget(parent), count_(count), step_(new MotionScope(tokens::snapSpring, 1, this)) {
    AccessibleControl::installFactory();
    connect(step_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
}

void OnboardingStepDots::setIndex(int index) {
    if (index == index_) return;
    from_ = index_;
    index_ = index;
    step_->changeWith(0, std::nullopt);
    step_->change(1, KitEnvironment::of(this).reduceMotion);
    update();
}

QSize OnboardingStepDots::sizeHint() const { return {count_ * 7 + std::max(0, count_ - 1) * 7, 7}; }

QString OnboardingStepDots::accessibleLabel() const { return tr("Step %1 of %2").arg(index_ + 1).arg(count_); }

void OnboardingStepDots::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double left = (width() - sizeHint().width()) / 2.0;
    const auto ink = [&environment](bool current) {
        return qcolor(current ? Color(tokens::brand2) : Color(tokens::hairline), environment);
    };
    for (int dot = 0; dot < count_; ++dot) {
        painter.setBrush(qcolorBetween(ink(dot == from_), ink(dot == index_), step_->value()));
        painter.drawEllipse(QRectF(left + dot * 14.0, (height() - 7) / 2.0, 7, 7));
    }
}

// MARK: - The flow

DesktopOnboardingView::DesktopOnboardingView(VantryModel& model, QWidget* parent, std::vector<OnboardingPage> pages)
    : CardSurface(26, std::nullopt, parent), model_(model), pages_(std::move(pages)) {
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    // The arrows belong to the flow whichever control has the focus: a
    // focused button would otherwise take them to move the focus.
    QApplication::instance()->installEventFilter(this);
    auto* column = contentLayout();
    column->setContentsMargins(44, 32, 44, 26);
    column->setSpacing(0);

    auto* scroll = new ClearScrollArea;
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* stage = new PageStage;
    stage->setFixedWidth(kPageWidth);
    scroll->setWidget(stage);
    scroll->setWidgetResizable(true);
    // The card shows through (a scroll area fills what it holds).
    stage->setAutoFillBackground(false);
    pageArea_ = stage;
    column->addWidget(scroll, 1);

    dots_ = new OnboardingStepDots(static_cast<int>(pages_.size()));
    column->addWidget(dots_, 0, Qt::AlignHCenter);
    column->addSpacing(20);

    auto* row = new QWidget;
    row->setMinimumHeight(34);
    buttons_ = new QHBoxLayout(row);
    buttons_->setContentsMargins(0, 0, 0, 0);
    buttons_->setSpacing(12);
    column->addWidget(row);

    connect(&model.permissions(), &PermissionsState::knownChanged, this, &DesktopOnboardingView::refreshFacts);
    showPage(0);
}

const OnboardingPage& DesktopOnboardingView::page() const {
    return pages_[static_cast<std::size_t>(std::clamp(index_, 0, static_cast<int>(pages_.size()) - 1))];
}

OnboardingFacts DesktopOnboardingView::facts() const {
    OnboardingFacts facts;
    for (PermissionID id : allCases<PermissionID>()) facts.permissions[id] = model_.permissions().status(id);
    return facts;
}

void DesktopOnboardingView::showPage(int index) {
    // Pages change with a transition only on screen.
    const bool animated = pageView_ && isVisible();
    index_ = index;
    auto* stage = static_cast<PageStage*>(pageArea_);
    if (pageView_) {
        OnboardingPageView* leaving = pageView_;
        if (animated) {
            MotionTransition::remove(leaving, Transition::fade(), kPageSpring, [leaving] { leaving->deleteLater(); });
        } else {
            leaving->hide();
            leaving->deleteLater();
        }
    }
    pageView_ = new OnboardingPageView(page(), facts(), stage, pages_);
    stage->place();
    pageView_->QWidget::show();
    if (animated) MotionTransition::insert(pageView_, Transition::move(Qt::RightEdge).combined(Transition::fade()), kPageSpring);
    dots_->setIndex(index_);
    refreshButtons();
}

void DesktopOnboardingView::refreshButtons() {
    const OnboardingFacts current = facts();
    const auto secondary = page().secondaryButton(current);
    const OnboardingButton primary = page().primaryButton(current);
    // Rebuilt from the page and the facts each time, like the page itself.
    ChildSwap::clear(buttons_);
    secondary_ = nullptr;
    if (secondary) {
        const OnboardingIntent intent = secondary->intent;
        secondary_ = new QuietTextButton(label(secondary->label), [this, intent] { perform(intent); });
        buttons_->addWidget(secondary_);
    }
    buttons_->addStretch(1);
    const OnboardingIntent intent = primary.intent;
    primary_ = new PillButton(label(primary.label), PillButton::Weight::filled, tokens::brand2, true,
                              [this, intent] { perform(intent); });
    buttons_->addWidget(primary_);
}

void DesktopOnboardingView::refreshFacts() {
    if (pageView_) pageView_->setFacts(facts());
    static_cast<PageStage*>(pageArea_)->place();
    refreshButtons();
}

void DesktopOnboardingView::perform(const OnboardingIntent& intent) {
    const AppServices* services = KitEnvironment::of(this).services;
    switch (intent.kind) {
        case OnboardingIntent::Kind::grant:
            if (services && services->permissions) services->permissions->ask(intent.permission);
            advance();
            break;
        case OnboardingIntent::Kind::advance: advance(); break;
        case OnboardingIntent::Kind::finish: complete(); break;
    }
}

void DesktopOnboardingView::advance() {
    const int count = static_cast<int>(pages_.size());
    if (index_ + 1 >= count) {
        complete();
        return;
    }
    showPage(index_ + 1);
}

void DesktopOnboardingView::complete() {
    const AppServices* services = KitEnvironment::of(this).services;
    if (services && services->shell) services->shell->completeOnboarding();
}

bool DesktopOnboardingView::stepByArrow(int key) {
    const int count = static_cast<int>(pages_.size());
    if (key == Qt::Key_Left && index_ >= 1) {
        showPage(index_ - 1);
        return true;
    }
    if (key == Qt::Key_Right && index_ + 1 < count) {
        showPage(index_ + 1);
        return true;
    }
    return false;
}

bool DesktopOnboardingView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Any control of the window the flow is shown in (a focused button,
        // the sidebar behind the sheet) while the flow is on screen.
        const bool ours = widget && widget != this && isVisible() && widget->window() == window();
        if (ours && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && stepByArrow(key->key()))
            return true;
    }
    return CardSurface::eventFilter(watched, event);
}

void DesktopOnboardingView::keyPressEvent(QKeyEvent* event) {
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && stepByArrow(event->key())) {
        event->accept();
        return;
    }
    CardSurface::keyPressEvent(event);
}

}  // namespace vantry

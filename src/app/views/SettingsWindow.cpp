/*
 * Builds the settings window and keeps it in step with the model. A click in the strip goes to
 * selectTab, which marks the buttons and has showBody build a fresh body for the scroll area;
 * present takes the same path, starting from the model's tab. Bodies are not kept: leaving a tab
 * discards its widgets, so anything that must last has to live in the model or in this window.
 * Theme, card style and scan effect reach the content as environment overrides set on the window.
 * present raises the model's show flag and closeEvent lowers it.
 */
#include "app/views/SettingsWindow.h"

#include "app/services/VantryModel.h"
#include "base/RawEnum.h"
#include "model/services/SettingsState.h"
#include "app/views/AppearanceSettingsTab.h"
#include "app/views/AutopilotSettingsTab.h"
#include "app/views/GeneralSettingsTab.h"
#include "app/views/MaintenanceSettingsTab.h"
#include "app/views/PrivacySettingsTab.h"
#include "ui/DesignTokens.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/CloseCircleLook.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/ShadowPainter.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/ToastHost.h"
#include "ui/views/VantryButton.h"
#include "ui/views/WindowGround.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace vantry {

namespace {

QString rawTitle(SettingsTab tab) {
    // A string_view need not end in a null character, so its length is passed along with its data.
    const std::string_view raw = rawValue(tab);
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

// For the system mode the result is empty, which leaves the window without a colour scheme of its
// own.
std::optional<ColorScheme> schemeOf(AppearanceMode mode) {
    switch (mode) {
        case AppearanceMode::light: return ColorScheme::light;
        case AppearanceMode::dark: return ColorScheme::dark;
        case AppearanceMode::system: return std::nullopt;
    }
    return std::nullopt;
}

// The header's close control: an "xmark" on a "surface-fill" circle.
class CloseCircle final : public VantryButton {
public:
    CloseCircle() {
        setFixedSize(28, 28);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(SettingsWindow::tr("Close Settings"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const double glyph = 12;
        // Centres the 12-pixel glyph box in the 28-pixel button: (28 - 12) / 2 leaves 8 pixels on
        // each side.
        CloseCircleLook::paint(this, QRectF((width() - glyph) / 2, (height() - glyph) / 2, glyph, glyph));
    }
};

// The strip behind the tab buttons: a "surface-fill" capsule at half opacity.
class TabStrip final : public QWidget {
public:
    TabStrip() { setAttribute(Qt::WA_NoSystemBackground); }

protected:
    void paintEvent(QPaintEvent*) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ContinuousShape::capsule(QRectF(rect())), toQColor(environment.color(tokens::surfaceFill.at(0.5))));
    }
};

}  // namespace

SettingsTabButton::SettingsTabButton(SettingsTab tab, QWidget* parent) : QAbstractButton(parent), tab_(tab) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setText(rawTitle(tab));
    setAccessibleName(rawTitle(tab));
    setFocusPolicy(Qt::TabFocus);
}

// The one way a tab button's check mark changes: nextCheckState is empty in the header, so a click
// only emits clicked and the window decides what is selected.
void SettingsTabButton::setSelected(bool selected) {
    setChecked(selected);
    update();
}

QSize SettingsTabButton::sizeHint() const {
    const QFont font = KitText::fontFor(styleFont(TextStyle::headline), KitEnvironment::of(this));
    const QFontMetrics metrics(font);
    // Leaves 16 pixels at each end of the text and 8 above and below it, since paintEvent centres
    // the text in the whole rectangle. A name 60 pixels wide gives a button 92 wide.
    return {metrics.horizontalAdvance(text()) + 32, metrics.height() + 16};
}

void SettingsTabButton::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill(rect());
    if (isChecked()) {
        // The shadow goes down first so that the raised pill covers its middle and only the edge
        // shows. A selected button takes this branch even under the mouse, so the hover tint is
        // for unselected ones.
        ShadowPainter::paint(painter, pill, pill.height() / 2,
                             Shadow{toQColor(environment.color(tokens::black.at(0.14))), 2, QPointF(0, 1)});
        painter.fillPath(ContinuousShape::capsule(pill), toQColor(environment.color(tokens::surfaceRaised)));
    } else if (underMouse()) {
        painter.fillPath(ContinuousShape::capsule(pill), toQColor(environment.color(tokens::inkLabel.at(0.06))));
    }
    painter.setFont(KitText::fontFor(styleFont(TextStyle::headline), environment));
    painter.setPen(toQColor(environment.color(isChecked() ? tokens::inkLabel : tokens::inkMuted)));
    painter.drawText(pill, Qt::AlignCenter, text());
}

SettingsWindow::SettingsWindow(VantryModel& model, LocalizationManager* localization,
                               EditorMenuButton::Choices editorChoices, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(model), localization_(localization), editorChoices_(std::move(editorChoices)) {
    setWindowTitle(QStringLiteral("Vantry Settings"));
    setObjectName(QStringLiteral("settings"));
    setMinimumSize(kWidth, kHeight);
    resize(kWidth, kHeight);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* ground = new WindowGround(tokens::surfaceWell);
    root->addWidget(ground);
    auto* column = ground->contentLayout();

    auto* header = new QHBoxLayout;
    header->setContentsMargins(24, 22, 24, 0);
    header->addWidget(new KitText(tr("Settings"), styleFont(TextStyle::title, FontWeight::bold), tokens::inkLabel));
    header->addStretch(1);
    close_ = new CloseCircle;
    connect(close_, &QAbstractButton::clicked, this, &QWidget::close);
    header->addWidget(close_);
    column->addLayout(header);

    auto* stripRow = new QHBoxLayout;
    stripRow->setContentsMargins(24, 16, 24, 0);
    auto* strip = new TabStrip;
    auto* buttons = new QHBoxLayout(strip);
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->setSpacing(4);
    // The enum value serves as the index into tabs_, here and in tabButton. The array has six
    // places, so the tabs must be numbered 0 to 5 without gaps, and a new tab needs a larger array
    // as well as a case in showBody.
    for (SettingsTab tab : allCases<SettingsTab>()) {
        auto* button = new SettingsTabButton(tab);
        connect(button, &QAbstractButton::clicked, this, [this, tab] { selectTab(tab); });
        buttons->addWidget(button);
        tabs_[static_cast<std::size_t>(tab)] = button;
    }
    strip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    stripRow->addWidget(strip);
    stripRow->addStretch(1);
    column->addLayout(stripRow);

    scroll_ = new ClearScrollArea;
    column->addWidget(scroll_, 1);

    // On the window's content only: a confirmation shown over it answers
    // Escape itself.
    ground->setFocusPolicy(Qt::StrongFocus);
    // Kept so that present can give the focus to the content. The Escape shortcut below works only
    // while the focus is on the ground or inside it.
    ground_ = ground;
    auto* escape = EscapeShortcut::make(ground, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Only these three fields feed the environment overrides; a change to another setting does not
    // touch them here.
    connect(&model.settings(), &SettingsState::fieldChanged, this, [this](SettingsState::Field field) {
        if (field == SettingsState::Field::appearanceMode || field == SettingsState::Field::cardStyle ||
            field == SettingsState::Field::scanEffect) {
            applyAppearance();
        }
    });
    // Runs before the first tab is selected, so the overrides are already on the window when the
    // first body is built.
    applyAppearance();
    // tab_ already holds general at this point, but there is no body yet, and selectTab takes that
    // as a change and builds one.
    selectTab(SettingsTab::general);

    auto* toasts = new ToastHost(this);
    toasts->setToast(model.toast());
    // The toast host is the context object, so the connection ends with it and the lambda cannot
    // run on a deleted widget.
    connect(&model, &VantryModel::toastChanged, toasts, [toasts, &model] { toasts->setToast(model.toast()); });
}

void SettingsWindow::setMenuBarHost(MenuBarHost host) {
    menuBarHost_ = std::move(host);
    // The Menu Bar body receives the host when it is built, so one that is on screen has to be
    // rebuilt. For another tab, storing the host is enough: showBody passes it on when Menu Bar is
    // next chosen.
    if (tab_ == SettingsTab::menuBar && body_) showBody();
}

SettingsWindow::~SettingsWindow() = default;

SettingsTabButton* SettingsWindow::tabButton(SettingsTab tab) const { return tabs_[static_cast<std::size_t>(tab)]; }

void SettingsWindow::present() {
    selectTab(model_.settingsTab());
    // Calling show alone would leave a minimized window minimized.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    // With no focus widget, isAncestorOf gets null and returns false, so the ground takes the
    // focus and Escape works at once. A control inside the ground that already holds the focus
    // keeps it when the window is presented again.
    if (!ground_->isAncestorOf(focusWidget())) ground_->setFocus();
    // Covers a window presented while the flag is still down. The check avoids setting a flag that
    // is already up.
    if (!model_.showSettings()) model_.setShowSettings(true);
}

void SettingsWindow::selectTab(SettingsTab tab) {
    // Choosing the tab already shown does not rebuild it, so its scroll position and any
    // half-entered input stay. A missing body counts as a change.
    const bool changed = tab != tab_ || !body_;
    tab_ = tab;
    for (auto* button : tabs_) button->setSelected(button->tab() == tab);
    if (changed) showBody();
}

void SettingsWindow::showBody() {
    QWidget* body = nullptr;
    switch (tab_) {
        case SettingsTab::general: body = new GeneralSettingsTab(model_, localization_, this, editorChoices_); break;
        case SettingsTab::privacy: body = new PrivacySettingsTab(model_, this); break;
        case SettingsTab::appearance: body = new AppearanceSettingsTab(model_); break;
        case SettingsTab::maintenance: body = new MaintenanceSettingsTab(model_); break;
        case SettingsTab::autopilot: body = new AutopilotSettingsTab(model_); break;
        case SettingsTab::menuBar: body = new MenuBarSettingsTab(model_, menuBarHost_); break;
    }
    auto* padded = new QWidget;
    auto* column = new QVBoxLayout(padded);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(16);
    column->addWidget(body);
    // Has to be read before body_ is overwritten. It is false for the very first body, which
    // therefore appears without a transition.
    const bool changing = body_ != nullptr;
    body_ = body;
    scroll_->replaceContent(padded);
    // The scroll area fills what it holds; the window's ground shows through here.
    padded->setAutoFillBackground(false);
    // A new body starts at its top instead of at the offset the previous one was scrolled to.
    scroll_->verticalScrollBar()->setValue(0);
    // Another tab's body comes in fading and growing from 0.985 about its top
    // edge; under Reduce Motion it is simply there. (The scroll area holds one
    // body, so the one it replaces goes at once.)
    if (changing && !KitEnvironment::of(this).reduceMotion) {
        MotionEffect::on(padded)->setAnchor({0.5, 0});
        MotionTransition::insert(padded, Transition::fade().combined(Transition::scaled(0.985)), tokens::settleSpring);
    }
}

void SettingsWindow::applyAppearance() {
    // Starts from the overrides already on the window, so that fields other than the three set
    // here keep their values.
    EnvironmentOverrides overrides = KitEnvironment::overridesOf(this);
    const auto& settings = model_.settings().values();
    overrides.colorScheme = schemeOf(settings.appearanceMode);
    overrides.cardStyle = settings.cardStyle;
    overrides.scanEffect = settings.scanEffect;
    KitEnvironment::setOverrides(this, overrides);
}

void SettingsWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // The flag is lowered after the base class has handled the event. The close button and Escape
    // both call close, so they come through here too.
    if (model_.showSettings()) model_.setShowSettings(false);
}

}  // namespace vantry

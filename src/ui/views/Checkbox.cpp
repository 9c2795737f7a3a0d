#include "ui/views/Checkbox.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PlainToolTip.h"
#include "ui/views/SymbolImage.h"

#include <QAccessibleActionInterface>
#include <QEvent>

#include <cmath>

namespace vantry {

namespace {

constexpr VantryButtonStyle kStyle{12, false, true, 2};

// The glyph's side at the user's text size: title 3 with the symbol's margin.
int glyphSide(const ViewEnvironment& environment) {
    return static_cast<int>(std::ceil(scaledPixelSize(pixelSize(TextStyle::title3), environment.textScale) * 1.2));
}

}  // namespace

Checkbox::Checkbox(CheckState state, std::function<void()> toggle, QWidget* parent)
    : VantryButton(kStyle, parent),
      state_(state),
      toggle_(std::move(toggle)),
      accent_(tokens::brand2),
      quiet_(tokens::inkMuted) {
    AccessibleControl::installFactory();
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (toggle_) toggle_();
    });
    setFixedWidth(kWidth);
    // Why it is locked may name an app or a path.
    PlainToolTip::install(this);
    refreshToolTip();
}

void Checkbox::setState(CheckState state) {
    if (state == state_) return;
    state_ = state;
    QAccessible::State changed;
    changed.checked = true;
    changed.checkStateMixed = true;
    announceState(this, changed);
    update();
}

void Checkbox::setLockedHelp(std::optional<QString> help) {
    lockedHelp_ = std::move(help);
    refreshToolTip();
}

void Checkbox::setLabel(std::optional<QString> label) {
    label_ = std::move(label);
}

void Checkbox::setColors(const Color& accent, const Color& quiet) {
    accent_ = accent;
    quiet_ = quiet;
    update();
}

std::string_view Checkbox::symbol(CheckState state, bool enabled) {
    if (!enabled) return "lock.fill";
    switch (state) {
        case CheckState::off: return "circle";
        case CheckState::on: return "checkmark.circle.fill";
        case CheckState::mixed: return "minus.circle.fill";
    }
    return "circle";
}

const Color& Checkbox::glyphColor() const {
    return isEnabled() && state_ != CheckState::off ? accent_ : quiet_;
}

void Checkbox::refreshToolTip() {
    setToolTip(!isEnabled() && lockedHelp_ ? *lockedHelp_ : QString());
}

QSize Checkbox::sizeHint() const {
    return {kWidth, glyphSide(KitEnvironment::of(this))};
}

bool Checkbox::event(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) refreshToolTip();
    if (event->type() == KitEnvironment::changeEventType()) updateGeometry();
    return VantryButton::event(event);
}

void Checkbox::paintLabel(QPainter& painter, const QRectF& rect) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const double side = std::min<double>(glyphSide(environment), std::min(rect.width(), rect.height()));
    QRectF box(0, 0, side, side);
    box.moveCenter(rect.center());
    SymbolImage::paint(painter, box, symbol(state_, isEnabled()), qcolor(glyphColor(), environment));
}

QString Checkbox::accessibleLabel() const {
    if (label_) return *label_;
    return state_ == CheckState::on ? QStringLiteral("Deselect") : QStringLiteral("Select");
}

QString Checkbox::accessibleValue() const {
    switch (state_) {
        case CheckState::on: return tr("Selected");
        case CheckState::mixed: return tr("Partially selected");
        case CheckState::off: return tr("Not selected");
    }
    return {};
}

QAccessible::State Checkbox::accessibleState(QAccessible::State state) const {
    state.checkable = true;
    state.checked = state_ == CheckState::on;
    state.checkStateMixed = state_ == CheckState::mixed;
    return state;
}

QStringList Checkbox::accessibleActionNames() const {
    return isEnabled() ? QStringList{QAccessibleActionInterface::pressAction()} : QStringList{};
}

void Checkbox::doAccessibleAction(const QString& action) {
    if (action == QAccessibleActionInterface::pressAction() && isEnabled()) click();
}

}  // namespace vantry

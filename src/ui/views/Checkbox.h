#pragma once

#include "ui/CheckState.h"
#include "ui/Color.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/VantryButton.h"

#include <functional>
#include <optional>
#include <string_view>

namespace vantry {

// The small round checkbox at the start of a pickable row: an empty circle,
// a filled check or a filled minus (a group partly picked) in the caller's
// colours, or a padlock when the box is locked (disabled), with the locked
// tooltip saying why. The caller owns the state: a click calls `toggle` and
// the glyph changes only when the caller sets the new state. Announced as
// "Select" or "Deselect" (or the caller's label) with its state as value.
class Checkbox : public VantryButton, public AccessibleControl {
    Q_OBJECT
public:
    Checkbox(CheckState state, std::function<void()> toggle, QWidget* parent = nullptr);

    void setState(CheckState state);
    CheckState state() const { return state_; }
    // False locks the box (the widget's enabled state).
    void setLocked(bool locked) { setEnabled(!locked); }
    bool isLocked() const { return !isEnabled(); }
    void setLockedHelp(std::optional<QString> help);
    void setLabel(std::optional<QString> label);
    void setColors(const Color& accent, const Color& quiet);
    void setToggle(std::function<void()> toggle) { toggle_ = std::move(toggle); }

    // The symbol and colour shown for a state and lock.
    static std::string_view symbol(CheckState state, bool enabled);
    const Color& glyphColor() const;

    static constexpr int kWidth = 18;

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override;
    QAccessible::State accessibleState(QAccessible::State state) const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    bool event(QEvent* event) override;
    void paintLabel(QPainter& painter, const QRectF& rect) override;

private:
    void refreshToolTip();

    CheckState state_;
    std::function<void()> toggle_;
    std::optional<QString> lockedHelp_;
    std::optional<QString> label_;
    Color accent_;
    Color quiet_;
};

}  // namespace vantry

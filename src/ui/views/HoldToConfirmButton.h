#pragma once

#include "ui/Color.h"
#include "ui/services/KitTimers.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/HoldingControl.h"
#include "ui/views/PrimaryPillStyle.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace vantry {

class MotionScope;

// The pill that confirms a destructive action by a press held for 1.4 s:
// the fill grows from the leading edge while held (`textTint` at 0.26,
// clipped to the capsule), the pill shrinks to 0.98 and the action runs
// once when the countdown ends, even though the press goes on. Letting go
// earlier cancels and, to teach the gesture, the caption reads "Hold to "
// and the label for 2.4 s. The caption always reads so with `namesGesture`,
// and while held under Reduce Motion (when the fill stays empty and the
// pill does not shrink).
//
// The hold is `HoldGesture`'s, from the pointer or from Space held on the
// focused button (the same time, fill and teaching; no other key
// confirms), and every release the button may never see cancels it; here
// also the button disabled, the session locked or the machine going to
// sleep (through `HoldInterruptions`). It takes the focus like any button;
// assistive technology's press (its default action) confirms at once, and
// it reads as pressed while held.
class HoldToConfirmButton : public QWidget, public AccessibleControl, public HoldingControl {
    Q_OBJECT
public:
    HoldToConfirmButton(const QString& label, std::optional<std::string> icon, const Color& tint, const Color& textTint,
                        PrimaryPillStyle::Size size, std::function<void()> action, QWidget* parent = nullptr);
    ~HoldToConfirmButton() override;

    void setNamesGesture(bool namesGesture);
    void setLabel(const QString& label);
    // Where its words have no room: the pill draws `symbol` alone, as wide as
    // it is high, its label still its name and now its tool tip; nothing
    // draws the label again.
    void setSymbolOnly(std::optional<std::string> symbol);
    bool isSymbolOnly() const { return symbolOnly_.has_value(); }
    // The size it takes with its label shown, whichever it draws.
    QSize labelledSizeHint() const;

    const QString& label() const { return label_; }
    QString displayedLabel() const;
    bool isTaught() const { return taught_; }
    bool hasPendingHintReset() const { return hintReset_ != 0; }
    double drawnScale() const;
    // The capsule: the whole widget (the pill's glow stays inside it).
    QRectF pillRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleValue() const override;
    QAccessible::State accessibleState(QAccessible::State state) const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

    static constexpr std::chrono::milliseconds kTeachingDuration{2400};
    static constexpr double kHeldScale = 0.98;
    static constexpr double kFillOpacity = 0.26;
    static constexpr int kSpacing = 8;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void commit();
    void startHold();
    // A release, of the pointer or of Space: taught when it cut the hold short.
    void releaseEarly(bool wasShort);
    void holdingChanged(bool holding);
    void setTaught(bool taught, bool animated);
    void cancelHintReset();
    void refreshAccessibleText();
    QFont captionFont() const;
    qreal symbolSide() const;

    QString label_;
    std::optional<std::string> icon_;
    std::optional<std::string> symbolOnly_;
    Color tint_;
    Color textTint_;
    PrimaryPillStyle::Size size_;
    std::function<void()> action_;
    bool namesGesture_ = false;
    bool taught_ = false;
    KitTimers::Handle hintReset_ = 0;
    MotionScope* scale_;
};

}  // namespace vantry

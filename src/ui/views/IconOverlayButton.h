#pragma once

#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace vantry {

class CapturesPress;
class HoldToCommit;
class MotionScope;

// How an icon overlay control fires: on a click, or on a press held for the
// hold time (1.4 s).
enum class IconOverlayCommit { click, hold };

// Turns an icon into a control without drawing a button around it. While
// the pointer is over it (or the caller reveals it), a dark rounded plate
// with a white symbol covers the icon; the control fires on a click, or on
// a press held for 1.4 s, during which the symbol gives way to a white ring
// filling clockwise from twelve o'clock. It reports the start and end of a
// hold and the pointer entering and leaving. Inactive, it is the bare icon:
// no overlay, no tooltip, no actions.
//
// The hold form counts as holding its surface's press while the pointer is
// over it (`CapturesPress`). A release it may never see (the pointer grab
// lost, the window deactivated) ends the hold like a release. Under Reduce
// Motion a press fires at once (once per press), and assistive technology's
// press always does. Active, it takes the focus; Space clicks the click
// form (the hold form's keyboard way is assistive technology's press).
//
// The plate is black at 0.66 (0.72 while holding) in both schemes: the
// primary ink, which is light in dark mode, would hide the white symbol.
class IconOverlayButton : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    // Takes the icon widget.
    IconOverlayButton(QWidget* icon, double size, std::string symbol, IconOverlayCommit commit, bool isActive,
                      bool revealed, const QString& help, const QString& voiceOverLabel,
                      std::optional<QString> voiceOverHint, std::function<void()> action,
                      std::function<void(bool)> onHold, std::function<void(bool)> onHover, QWidget* parent = nullptr);
    ~IconOverlayButton() override;

    void setRevealed(bool revealed);

    QWidget* icon() const { return icon_; }
    // Gives the icon back to the caller (its parent becomes none).
    QWidget* takeIcon();
    double iconSize() const { return size_; }
    IconOverlayCommit commit() const { return commit_; }
    bool isActive() const { return active_; }
    bool isRevealed() const { return revealed_; }
    bool isHovering() const { return hovering_; }
    HoldToCommit& hold() const { return *hold_; }

    // Whether the overlay is there, and how it is drawn now.
    bool overlayShown() const;
    double overlayOpacity() const;
    double plateOpacity() const;
    double symbolOpacity() const;
    double ringProgress() const;

    static constexpr double kPlate = 0.66;
    static constexpr double kHoldingPlate = 0.72;
    static constexpr double kCornerRadius = 0.25;  // of the size
    static constexpr double kSymbolSize = 0.4;
    static constexpr double kRingInset = 0.16;
    static constexpr double kRingWidth = 0.06;

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override;
    QString accessibleLabel() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;
    bool exposesChildren() const override { return !active_; }

    // Paints the overlay (plate, symbol, ring) in a `size` square.
    void paintOverlay(QPainter& painter, const QRectF& square) const;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setHovering(bool hovering);
    void pressStep();
    void releaseStep();
    void disappear();
    void refreshOverlay(std::optional<bool> hoverAnimated);

    QWidget* icon_;
    double size_;
    std::string symbol_;
    IconOverlayCommit commit_;
    bool active_;
    bool revealed_;
    std::function<void()> action_;
    std::function<void(bool)> onHold_;
    std::function<void(bool)> onHover_;
    bool hovering_ = false;
    bool clickPressed_ = false;
    bool releasing_ = false;
    HoldToCommit* hold_;
    MotionScope* presence_;
    MotionScope* ring_;
    CapturesPress* capture_ = nullptr;
    QWidget* overlay_;
};

}  // namespace vantry

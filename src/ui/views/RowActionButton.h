#pragma once

#include "ui/views/AccessibleControl.h"

#include <QAbstractButton>

#include <functional>
#include <string>

namespace vantry {

class MotionScope;

// A small icon button of a row: the symbol at 12 pixels (medium) centred in
// a 24 by 24 square that takes clicks everywhere, "ink-muted", turning
// "brand-2" while the pointer is over it (eased over 0.12 s, at once under
// Reduce Motion). No wash and no press scaling. `help` is its tooltip and
// what assistive technology reads.
class RowActionButton : public QAbstractButton, public AccessibleControl {
    Q_OBJECT
public:
    RowActionButton(std::string symbol, const QString& help, std::function<void()> action, QWidget* parent = nullptr);

    const std::string& symbol() const { return symbol_; }
    bool isHovering() const { return hovering_; }
    // 0 at rest ("ink-muted") to 1 while hovered ("brand-2").
    double hoverAmount() const;

    QSize sizeHint() const override { return {kSide, kSide}; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return toolTip(); }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

    static constexpr int kSide = 24;
    static constexpr double kGlyph = 12;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovering(bool hovering);

    std::string symbol_;
    std::function<void()> action_;
    bool hovering_ = false;
    MotionScope* hover_;
};

}  // namespace vantry

#pragma once

#include "ui/views/AccessibleControl.h"

#include <QAbstractButton>

namespace vantry {

// One round control of the arranging chrome (take off, turn over): a 28
// point disc in the card's ground with its symbol.
class BentoRoundButton : public QAbstractButton, public AccessibleControl {
    Q_OBJECT
public:
    BentoRoundButton(const char* symbol, const QString& label, QWidget* parent = nullptr);
    void setPaper(bool paper);
    QSize sizeHint() const override { return {32, 32}; }
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    const char* symbol_;
    bool paper_ = true;
};

}  // namespace vantry

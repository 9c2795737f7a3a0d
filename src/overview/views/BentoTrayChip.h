#pragma once

#include "model/BentoWidget.h"
#include "ui/views/AccessibleControl.h"

#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

namespace vantry {

// What a tray chip asks of the board; the board hands it over.
struct BentoTrayChipActions {
    // A click: the widget goes back on the page.
    std::function<void(BentoWidget)> putBack;
    // The carry of the chip: `grab` in the chip's coordinates, `pointer` on the screen.
    std::function<void(BentoWidget, QPointF grab, QSizeF size)> beginCarry;
    std::function<void(BentoWidget, QPointF pointer)> moveCarry;
    std::function<void(BentoWidget)> dropCarry;
    // The widget's menu in the tray.
    std::function<QMenu*(BentoWidget, QWidget* parent)> makeMenu;
};

// A widget waiting in the tray: its symbol and title, a violet dot while it
// is a new arrival, and a plus. A click puts it back on the page; a drag
// carries it onto the board.
class BentoTrayChip : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    BentoTrayChip(BentoTrayChipActions actions, BentoWidget widget, QWidget* parent = nullptr);
    BentoWidget widget() const { return widget_; }
    void setArrival(bool arrival);
    bool arrival() const { return arrival_; }
    void setCarried(bool carried);
    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    BentoTrayChipActions actions_;
    BentoWidget widget_;
    bool arrival_ = false;
    bool carried_ = false;
    bool lifted_ = false;
    std::optional<QPoint> pressAt_;
};

}  // namespace vantry

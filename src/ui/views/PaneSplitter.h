#pragma once

#include "ui/Binding.h"
#include "ui/ColumnWidth.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <optional>

namespace vantry {

class MotionScope;

// The thin strip between a page's content and a resizable pane. Dragging it
// changes the pane's width (the page's, through the binding) within the
// column's limits, following the pointer from where the drag began; the
// width is stored under the column's key once, when the drag ends (a plain
// click stores it too). At rest the strip shows nothing; a 1-pixel line
// fades in while the pointer is over it and stays through a drag. Assistive
// technology reads "Column width" with the width and can step it by 16.
class PaneSplitter : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    // Which side of the splitter the sized pane lies on.
    enum class Sizes { leading, trailing };

    PaneSplitter(ColumnWidth column, Binding<double> width, Sizes sizes, QWidget* parent = nullptr);

    const ColumnWidth& column() const { return column_; }
    bool isHovering() const { return hovering_; }
    std::optional<double> startWidth() const { return startWidth_; }
    // The line's opacity now (0 at rest, 1 over the strip or in a drag).
    double lineOpacity() const;

    static constexpr int kStripWidth = 8;
    static constexpr double kAccessibilityStep = 16;

    QAccessible::Role accessibleRole() const override { return QAccessible::Splitter; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void dragTo(double globalX);
    void endDrag();
    void setHovering(bool hovering);
    double lineTarget() const { return hovering_ || startWidth_ ? 1 : 0; }

    ColumnWidth column_;
    Binding<double> width_;
    Sizes sizes_;
    bool hovering_ = false;
    std::optional<double> startWidth_;
    double pressX_ = 0;
    MotionScope* line_;
};

}  // namespace vantry

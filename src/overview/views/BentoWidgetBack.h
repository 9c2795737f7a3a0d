#pragma once

#include "model/BentoWidget.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vantry {

// What the back of a card reads of the board's arrangement and changes in
// it; the board hands it over.
struct BentoWidgetBackActions {
    // Whether the widget has a size or ground of its own.
    std::function<bool(BentoWidget)> customised;
    std::function<WidgetGround(BentoWidget)> groundOf;
    std::function<WidgetSize(BentoWidget)> sizeOf;
    // Done and Escape: the card turns back to its front.
    std::function<void(BentoWidget)> turnBack;
    std::function<void(BentoWidget, WidgetGround)> setGround;
    std::function<void(BentoWidget, WidgetSize)> setSize;
    std::function<void(BentoWidget)> reset;
};

// The back of a turned card: the widget's title and Done, the ground
// (Paper, Ink), the sizes the widget allows, and "Reset this widget" while
// it has a size or ground of its own. Tab and Shift-Tab cycle through its
// controls, Escape turns the card back.
class BentoWidgetBack : public QWidget {
    Q_OBJECT
public:
    enum class ControlKind { done, ground, size, reset };
    struct Control {
        ControlKind kind = ControlKind::done;
        int index = 0;
        friend bool operator==(const Control&, const Control&) = default;
    };

    BentoWidgetBack(BentoWidgetBackActions actions, BentoWidget widget, QWidget* parent = nullptr);
    BentoWidget widget() const { return widget_; }
    void refresh();

    // The focus order: done, the two grounds, the sizes, then reset when
    // the widget is customised.
    static std::vector<Control> controls(BentoWidget widget, bool customised);
    // The control `step` places on from `current`, wrapping; the first when
    // nothing or something outside the order has the focus.
    static std::optional<Control> nextControl(const std::vector<Control>& order, std::optional<Control> current,
                                              int step);

    std::optional<Control> focused() const { return focus_; }
    QAbstractButton* button(Control control) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;

private:
    void setFocusTo(std::optional<Control> control);
    void build();

    BentoWidgetBackActions actions_;
    BentoWidget widget_;
    std::optional<Control> focus_;
    std::vector<std::pair<Control, QAbstractButton*>> buttons_;
};

}  // namespace vantry

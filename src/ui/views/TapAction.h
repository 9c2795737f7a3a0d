#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace vantry {

// Makes any content a plain button when it is given an action: the whole
// rectangle of the content takes the click (press and release inside it,
// left button), Space activates it when it has the focus, the pointer
// becomes a hand, and painted controls report the button role (`of`).
// Without an action the content is left as it is. The content owns it.
class TapAction : public QObject {
    Q_OBJECT
public:
    // The tap action attached to `content`, or nothing (and no change) when
    // `action` is empty.
    static TapAction* attach(QWidget* content, std::function<void()> action);

    // The tap action of a widget, if it has one.
    static TapAction* of(const QWidget* content);

    void trigger();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TapAction(QWidget* content, std::function<void()> action);

    QWidget* content_;
    std::function<void()> action_;
    bool pressedInside_ = false;
};

}  // namespace vantry

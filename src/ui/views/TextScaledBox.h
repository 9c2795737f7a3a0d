#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace vantry {

// A size a page gives for a box of text (a label column, a panel, a page of
// a sheet, a tag's offset) is its size at the default text size: at a larger
// text size it grows with the text, so what fits at the default size fits at
// every size. A fixed size follows the environment of the widget's window as
// it changes.
class TextScaledBox : public QObject {
    Q_OBJECT
public:
    // The widget is exactly `width` wide (`height` tall) at the default text
    // size; a dimension left at 0 is not fixed.
    static void fixWidth(QWidget* widget, int width) { fix(widget, QSize(width, 0)); }
    static void fixHeight(QWidget* widget, int height) { fix(widget, QSize(0, height)); }
    static void fix(QWidget* widget, QSize size);
    // `length` at the widget's text size now.
    static int of(const QWidget* widget, double length);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TextScaledBox(QWidget* widget, QSize size);
    void apply();

    QWidget* widget_;
    QSize size_;
};

}  // namespace vantry

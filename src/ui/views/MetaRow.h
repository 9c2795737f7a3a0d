#pragma once

#include "ui/Color.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

namespace vantry {

// One label-and-value line: the label (callout, "ink-muted") at the leading
// edge, the value (12 pixels, medium, following the text size; monospaced
// when `mono`) in `valueColor` at the trailing edge, at least 12 pixels
// apart; a value too long for its room keeps one line and loses its middle
// to an ellipsis. 8 pixels above and below. The value is shown as written.
class MetaRow : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    MetaRow(const QString& label, const QString& value, bool mono, const Color& valueColor, QWidget* parent = nullptr);

    void setValue(const QString& value);
    const QString& label() const { return label_; }
    const QString& value() const { return value_; }
    // The value as drawn at the current width.
    QString shownValue() const;
    QFont valueFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return label_; }
    QString accessibleValue() const override { return value_; }

    static constexpr int kSpacing = 12;
    static constexpr int kPaddingY = 8;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;
    int labelWidth() const;

    QString label_;
    QString value_;
    bool mono_;
    Color valueColor_;
};

}  // namespace vantry

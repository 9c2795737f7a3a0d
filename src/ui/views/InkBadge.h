#pragma once

#include "ui/Color.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

namespace vantry {

// A tiny monospaced tag (a file's tags): the text (10 medium monospaced,
// "ink-body") padded 4 by 1 on a plate with continuous corners of radius 3
// filled with the tint as given. Read as static text.
class InkBadge : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    InkBadge(const QString& text, const Color& tint, QWidget* parent = nullptr);

    const QString& text() const { return text_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return text_; }

    static constexpr int kPaddingX = 4;
    static constexpr int kPaddingY = 1;
    static constexpr double kCornerRadius = 3;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font() const;

    QString text_;
    Color tint_;
};

}  // namespace vantry

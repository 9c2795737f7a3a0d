#pragma once

#include "overview/views/WidgetPart.h"
#include "overview/views/WidgetTextLayout.h"

namespace vantry {

// One text of a card as a part of its own: a `WidgetTextLayout` in a card colour.
class WidgetText : public WidgetPart {
    Q_OBJECT
public:
    using Lines = WidgetTextLayout::Lines;

    WidgetText(const QString& text, const QFont& font, const WidgetInk& ink, Lines lines, bool dims,
               QWidget* parent = nullptr, bool uppercase = false);

    void setText(const QString& text);
    void setInk(const WidgetInk& ink);

    const QString& text() const { return layout_.text(); }
    QString shownText() const { return layout_.shown(width()); }
    const WidgetInk& ink() const { return ink_; }
    const QFont& textFont() const { return layout_.font(); }
    qreal ascent() const { return layout_.ascent(); }

    QSizeF sizeFor(qreal width) const override { return layout_.size(width); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WidgetTextLayout layout_;
    WidgetInk ink_;
    Lines lines_;
    bool uppercase_;
};

}  // namespace vantry

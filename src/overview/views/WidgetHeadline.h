#pragma once

#include "overview/views/WidgetPart.h"
#include "overview/views/WidgetTextLayout.h"

namespace vantry {

// A card's headline in full ink, semibold: 24 with −0.384 tracking on a card
// of two or more columns, 20 with −0.24 on one column. It wraps onto as many
// lines as it needs and is never cut short. Not faded while arranging.
class WidgetHeadline : public WidgetPart {
    Q_OBJECT
public:
    explicit WidgetHeadline(const QString& text, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    // A new text, drawn at the next paint; the body lays it out again.
    void setText(const QString& text);
    // The font for the card's span now.
    const QFont& headlineFont() const;
    QString shownText() const;

    QSizeF sizeFor(qreal width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const WidgetTextLayout& layout() const;

    QString text_;
    mutable WidgetTextLayout narrow_;
    mutable WidgetTextLayout wide_;
};

}  // namespace vantry

#pragma once

#include <QFont>
#include <QStaticText>
#include <QString>

class QPainter;

namespace vantry {

// One text of a card laid out for drawing, as it stands (plain text, never
// markup): on one line cut with an ellipsis, wrapped onto as many lines as
// it needs, or on one line at its natural width. The layout is kept until
// the width it is asked for changes.
class WidgetTextLayout {
public:
    enum class Lines { one, wrapped, natural };

    WidgetTextLayout() = default;
    // Wrapped lines are set flush left, or centred with `centred`.
    WidgetTextLayout(const QString& text, const QFont& font, Lines lines, bool uppercase = false,
                     bool centred = false);

    const QString& text() const { return text_; }
    const QFont& font() const { return font_; }
    bool empty() const { return text_.isEmpty(); }

    // The text's size when offered `width`.
    QSizeF size(qreal width) const;
    // What is drawn at `width` (upper-cased, cut short).
    QString shown(qreal width) const;
    // From the top to the first baseline.
    qreal ascent() const;

    // Draws with its top-left at `origin`, laid out for `width` (centred
    // lines are centred in that width); the pen is the caller's.
    void paint(QPainter& painter, QPointF origin, qreal width) const;

private:
    const QStaticText& laidOut(qreal width) const;

    QString text_;
    QFont font_;
    Lines lines_ = Lines::natural;
    bool uppercase_ = false;
    bool centred_ = false;
    mutable QStaticText layout_;
    mutable qreal width_ = -1;
    mutable qreal advance_ = 0;
    mutable qreal lineHeight_ = -1;
};

}  // namespace vantry

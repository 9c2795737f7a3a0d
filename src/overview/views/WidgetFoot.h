#pragma once

#include "overview/views/WidgetPart.h"
#include "overview/views/WidgetTextLayout.h"

#include <functional>
#include <optional>

namespace vantry {

// A line at a card's foot: an optional leading picture, a name (0.7 ink, one
// line) and, pushed to the trailing edge, an optional monospaced value in
// the quiet ink; 9 of room under it. Without a value the line is only as
// wide as its content. Faded while the board is arranged.
class WidgetFoot : public WidgetPart {
    Q_OBJECT
public:
    // Draws the leading picture into its box.
    using Leading = std::function<void(QPainter&, const QRectF&)>;

    WidgetFoot(const QString& name, const std::optional<QString>& value, QWidget* parent = nullptr,
               QSizeF leadingSize = {}, Leading leading = {});

    static constexpr double kSpacing = 8;
    static constexpr double kValueGap = 4;
    static constexpr double kBottom = 9;

    // A new name and value, drawn at the next paint; the body lays it out again.
    void setTexts(const QString& name, const std::optional<QString>& value);

    QString shownName() const;
    const std::optional<QString>& value() const { return value_; }
    QRectF nameRect() const;
    QRectF valueRect() const;

    QSizeF sizeFor(qreal width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Placed {
        QRectF leading, name, value;
        qreal nameRoom = 0;
        qreal height = 0;
    };
    Placed placed(qreal width) const;

    WidgetTextLayout name_;
    std::optional<QString> value_;
    WidgetTextLayout valueText_;
    QSizeF leadingSize_;
    Leading leading_;
};

}  // namespace vantry

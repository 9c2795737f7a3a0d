#pragma once

#include "overview/views/WidgetPart.h"
#include "overview/views/WidgetTextLayout.h"

#include <QIcon>
#include <QImage>

#include <vector>

namespace vantry {

// Pictures in a row, each fitted into an `edge` square with a 2 outline in
// the card's ground colour and `overlap` apart (negative: they overlap, the
// first on top), then "+N" in the quiet ink for the items not pictured.
// Decoration; faded while the board is arranged.
class WidgetArtworkStack : public WidgetPart {
    Q_OBJECT
public:
    WidgetArtworkStack(std::vector<QIcon> icons, int more, double edge, double overlap, QWidget* parent = nullptr);

    static constexpr double kOutline = 2;
    static constexpr double kCountLead = 12;

    std::size_t iconCount() const { return icons_.size(); }
    // The count as drawn; empty without one.
    QString countText() const { return count_.text(); }
    // Where each picture and the count lie.
    std::vector<QRectF> iconRects() const;
    QRectF countRect() const;

    QSizeF sizeFor(qreal width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& outlined(std::size_t index, const QColor& ground, qreal ratio) const;

    std::vector<QIcon> icons_;
    double edge_;
    double overlap_;
    WidgetTextLayout count_;
    mutable std::vector<QImage> outlined_;
    mutable QColor outlinedIn_;
    mutable qreal outlinedAt_ = 0;
};

}  // namespace vantry

#pragma once

#include "overview/WidgetPayloads.h"
#include "overview/views/WidgetBody.h"
#include "overview/views/WidgetPart.h"
#include "overview/views/WidgetTextLayout.h"

namespace vantry {

class WidgetCornerMark;
class WidgetListRow;
class WidgetRail;
class WidgetStateLine;

// A count of what was found: the header, the count (without digit grouping)
// with its caption 2 after it on one baseline, a rail of the share it
// stands for and one row per item (a symbol glyph when the item's artwork is
// a symbol, no picture otherwise). The whole body fades while the board is
// arranged. Read as the subject's label, valued as the count and its
// caption with nothing between; each row is read inside it.
class ListBody : public WidgetBody {
    Q_OBJECT
public:
    explicit ListBody(ListContent content, QWidget* parent = nullptr);

    void setContent(ListContent content);

    // The count as written: the whole number without grouping.
    static QString countText(long long found);

    WidgetStateLine* stateLine() const { return stateLine_; }
    WidgetPart* countLine() const { return count_; }
    WidgetRail* rail() const { return rail_; }
    const std::vector<WidgetListRow*>& rows() const { return rows_; }

protected:
    void layOut() override;

private:
    void rebuild();

    ListContent content_;
    WidgetStateLine* stateLine_ = nullptr;
    WidgetCornerMark* mark_ = nullptr;
    WidgetPart* count_ = nullptr;
    WidgetRail* rail_ = nullptr;  // kept, so its fill moves
    std::vector<WidgetListRow*> rows_;
};

// The list's count line: the count in full ink and the caption in the quiet
// ink 2 after it, on the count's baseline.
class ListCountLine : public WidgetPart {
    Q_OBJECT
public:
    ListCountLine(const QString& count, const QString& caption, QWidget* parent = nullptr);

    static constexpr double kSpacing = 2;

    QRectF countRect() const;
    QRectF captionRect() const;

    QSizeF sizeFor(qreal width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Placed {
        QRectF count, caption;
    };
    Placed placed(qreal width) const;

    WidgetTextLayout count_;
    WidgetTextLayout caption_;
};

}  // namespace vantry

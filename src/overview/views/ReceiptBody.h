#pragma once

#include "overview/WidgetPayloads.h"
#include "overview/views/WidgetBody.h"
#include "overview/views/WidgetPart.h"
#include "overview/views/WidgetTextLayout.h"

namespace vantry {

class WidgetHeadline;
class WidgetPart;
class WidgetStateLine;

// What an act did: the state line at the top, the act as the headline at
// the bottom and under it one line per result, its label wrapping in the
// secondary ink and its value on one line at the trailing edge, on the
// label's first baseline. Only the lines fade while the board is arranged.
// Read as the act, valued as the lines ("Free memory 2.1 GB, Swap 0 bytes");
// nothing inside is read apart.
class ReceiptBody : public WidgetBody {
    Q_OBJECT
public:
    explicit ReceiptBody(ReceiptContent content, QWidget* parent = nullptr);

    void setContent(ReceiptContent content);

    WidgetStateLine* stateLine() const { return stateLine_; }
    WidgetHeadline* headline() const { return headline_; }
    const std::vector<WidgetPart*>& lines() const { return lines_; }

    static constexpr double kLinesTop = 14;
    static constexpr double kLineSpacing = 2;

protected:
    void layOut() override;

private:
    void rebuild();

    ReceiptContent content_;
    WidgetStateLine* stateLine_ = nullptr;
    WidgetHeadline* headline_ = nullptr;
    std::vector<WidgetPart*> lines_;
};

// One result of a receipt, as drawn: a label that wraps and a value on one
// line at the trailing edge, on the label's first baseline.
class ReceiptLine : public WidgetPart {
    Q_OBJECT
public:
    ReceiptLine(const ActReceipt::Line& line, QWidget* parent = nullptr);

    static constexpr double kSpacing = 9;
    static constexpr double kSpacerMinimum = 8;

    QRectF labelRect() const;
    QRectF valueRect() const;
    QString shownValue() const;

    QSizeF sizeFor(qreal width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Placed {
        QRectF label, value;
        qreal labelRoom = 0;
        qreal valueRoom = 0;
    };
    Placed placed(qreal width) const;

    WidgetTextLayout label_;
    WidgetTextLayout value_;
};

}  // namespace vantry

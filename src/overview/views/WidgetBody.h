#pragma once

#include "overview/WidgetCardLook.h"
#include "ui/ViewEnvironment.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace vantry {

// The base of the thirteen card bodies: a widget that covers its whole card
// and keeps its own pieces 20 inside the card's edge, laid out by exact
// geometry whenever its size, its card's look or its content changes. A body
// is one element for assistive technology, labelled and valued from its
// content; some let their spoken pieces (segments, rows, rings, the action
// band, the mode strip) be reached inside it.
class WidgetBody : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    static constexpr double kInset = 20;
    // The stacks' default spacing between neighbours.
    static constexpr double kDefaultSpacing = 8;

    WidgetCardLook look() const;
    ViewEnvironment environment() const;
    // The card less its 20 inset on every side.
    QRectF inside() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return spokenLabel_; }
    QString accessibleValue() const override { return spokenValue_; }
    bool exposesChildren() const override { return exposesChildren_; }

    // One element of a column: a piece with its paddings (negative ones let
    // it reach past the column, as a band to the card's edges does), or a
    // flexible spacer with a minimum, or a flexible frame that centres its
    // piece in the room it gets.
    struct Item {
        QWidget* piece = nullptr;
        double before = 0;
        double after = 0;
        double leading = 0;
        double trailing = 0;
        bool spacer = false;
        bool frame = false;  // a flexible frame around `piece`
        std::optional<double> height;  // a fixed height (the piece sits at its bottom)
        Qt::Alignment align = Qt::AlignLeft;

        static Item of(QWidget* piece, double before = 0, double after = 0) { return {piece, before, after}; }
        static Item space(double minimum) { return {nullptr, minimum, 0, 0, 0, true}; }
        // A piece that runs to the card's left, right and bottom edges.
        static Item edge(QWidget* piece, double before = 0) { return {piece, before, -kInset, -kInset, -kInset}; }
    };

    // A fixed room the caller fills itself (a header row).
    static Item room(double height) { return {nullptr, 0, 0, 0, 0, false, false, height}; }

    // Lays `items` out top to bottom in `area` with `spacing` between them;
    // answers where each item's box starts.
    std::vector<double> layColumn(const std::vector<Item>& items, const QRectF& area, double spacing = 0);

    // Lays out a header row at `top`: `lead` at the leading edge, `trailing`
    // (if any) at the trailing edge, a flexible spacer between them with
    // `spacing` on either side, both aligned at the top or centred; answers
    // the row's height.
    double layHeader(QWidget* lead, QWidget* trailing, double top, double spacing, bool centred = false);

    // A piece's size when offered `width`: a card part's own measure, else its size hint.
    static QSizeF measure(const QWidget* piece, double width);
    // Places a piece in its box: a card part at its measure, another widget at its size hint.
    static void put(QWidget* piece, QPointF origin, double width);

protected:
    WidgetBody(bool exposesChildren, QWidget* parent);

    void setSpoken(const QString& label, const QString& value);
    virtual void layOut() = 0;

    // A piece made for the current content, dropped on the next rebuild.
    template <class T>
    T* add(T* piece) {
        piece->setParent(this);
        piece->show();
        made_.push_back(piece);
        return piece;
    }
    void dropMade();

    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool exposesChildren_;
    QString spokenLabel_;
    QString spokenValue_;
    std::vector<QWidget*> made_;
};

}  // namespace vantry

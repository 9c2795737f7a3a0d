/*
 * Keeps a card's child pieces, a state line, a headline, an optional foot and a curve, in step
 * with one TraceContent. New content goes through refill first, which rewrites the standing pieces
 * while the subject and the presence of a foot stay the same. Otherwise rebuild drops the text
 * pieces and makes new ones, keeping the curve. A change on either path ends in layOut, which sets
 * the texts in a column and the curve at the bottom edge.
 */
#include "overview/views/TraceBody.h"

#include "overview/views/WidgetFont.h"
#include "overview/views/WidgetHeadline.h"
#include "overview/views/WidgetStateLine.h"
#include "overview/views/WidgetTextLayout.h"
#include "overview/views/WidgetTrace.h"

#include <QPainter>

#include <algorithm>

namespace vantry {

namespace {

// The trace's foot: a label on one line and a value pushed to the trailing edge.
class TraceFoot : public WidgetPart {
public:
    TraceFoot(const std::optional<std::string>& label, const std::optional<std::string>& value)
        : WidgetPart(true), hasValue_(value.has_value()), label_(labelLayout(label)), value_(valueLayout(value)) {}

    // Compares the laid-out texts, so an unchanged foot is not repainted. hasValue_ is compared as
    // well because a missing value and an empty one give the same empty text, yet an empty one
    // still takes room from the label when painted.
    void setTexts(const std::optional<std::string>& label, const std::optional<std::string>& value) {
        WidgetTextLayout labelText = labelLayout(label);
        WidgetTextLayout valueText = valueLayout(value);
        if (hasValue_ == value.has_value() && label_.text() == labelText.text() && value_.text() == valueText.text()) {
            return;
        }
        hasValue_ = value.has_value();
        label_ = std::move(labelText);
        value_ = std::move(valueText);
        update();
    }

    QSizeF sizeFor(qreal width) const override {
        const double height = std::max(label_.size(width).height(), value_.size(width).height());
        return {width, height};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        begin(painter);
        const QSizeF value = hasValue_ ? value_.size(width()) : QSizeF();
        // With a width of 200 and a value 40 wide, the label gets 200 - (8 + 4 + 40) = 148;
        // without a value it gets all 200. The floor of 0 covers a value that leaves no room.
        const qreal labelRoom = std::max<qreal>(width() - (hasValue_ ? 8 + 4 + value.width() : 0), 0);
        const qreal line = height();
        painter.setPen(color(WidgetInk::ink(0.7)));
        label_.paint(painter, {0, (line - label_.size(labelRoom).height()) / 2}, labelRoom);
        if (hasValue_) {
            painter.setPen(color(WidgetInk::quiet()));
            value_.paint(painter, {width() - value.width(), (line - value.height()) / 2}, width());
        }
    }

private:
    static WidgetTextLayout labelLayout(const std::optional<std::string>& label) {
        return {QString::fromStdString(label.value_or(std::string())), WidgetFont::footName(),
                WidgetTextLayout::Lines::one};
    }
    static WidgetTextLayout valueLayout(const std::optional<std::string>& value) {
        return {QString::fromStdString(value.value_or(std::string())), WidgetFont::mono(),
                WidgetTextLayout::Lines::natural};
    }

    bool hasValue_;
    WidgetTextLayout label_;
    WidgetTextLayout value_;
};

}  // namespace

TraceBody::TraceBody(TraceContent content, QWidget* parent) : WidgetBody(false, parent), content_(std::move(content)) {
    rebuild();
}

void TraceBody::setContent(TraceContent content) {
    // refill takes the content by const reference, so after a false it is still whole and can be
    // moved from.
    if (refill(content)) return;
    content_ = std::move(content);
    rebuild();
}

// Nothing is touched before a false is returned. The subject must match because only rebuild
// writes it into the state line, and a foot must be neither gained nor lost because only rebuild
// makes or clears one.
bool TraceBody::refill(const TraceContent& content) {
    if (content == content_) return true;
    const bool footWanted = content.footLabel || content.footValue;
    if (!(content.subject == content_.subject) || footWanted != (foot_ != nullptr)) return false;
    content_ = content;
    const TraceContent& c = content_;
    headline_->setText(QString::fromStdString(c.headline));
    // The cast holds because rebuild alone sets foot_, and it makes a TraceFoot.
    if (foot_) static_cast<TraceFoot*>(foot_)->setTexts(c.footLabel, c.footValue);
    trace_->setSamples(c.samples, c.second);
    setSpoken(QString::fromStdString(c.headline), QString::fromStdString(c.footLabel.value_or(std::string())));
    // New texts can need other heights, so the column is laid again.
    layOut();
    return true;
}

void TraceBody::rebuild() {
    dropMade();
    const TraceContent& c = content_;
    // Made once and kept across rebuilds, outside the pieces made through add. It is lowered to
    // lie behind the texts, and shown by hand because Qt leaves a child hidden when it is added to
    // a parent already visible.
    if (!trace_) {
        trace_ = new WidgetTrace(c.samples, c.second, this);
        trace_->lower();
        trace_->show();
    }
    trace_->setSamples(c.samples, c.second);
    stateLine_ = add(new WidgetStateLine(c.subject.symbol, QString::fromStdString(c.subject.label), c.subject.mark));
    headline_ = add(new WidgetHeadline(QString::fromStdString(c.headline)));
    // Either text is enough for a foot. The null matters: refill and layOut read it as "no foot",
    // and it replaces the pointer to the dropped one.
    foot_ = c.footLabel || c.footValue ? add(new TraceFoot(c.footLabel, c.footValue)) : nullptr;
    setSpoken(QString::fromStdString(c.headline), QString::fromStdString(c.footLabel.value_or(std::string())));
    layOut();
}

void TraceBody::layOut() {
    const QRectF area = inside();
    std::vector<Item> items{Item::of(stateLine_), Item::of(headline_, 10)};
    if (foot_) items.push_back(Item::of(foot_, 6));
    items.push_back(Item::space(0));
    layColumn(items, area);
    // The curve at its own height on the card's bottom edge, from edge to edge.
    put(trace_, {0, height() - trace_->sizeFor(width()).height()}, width());
}

}  // namespace vantry

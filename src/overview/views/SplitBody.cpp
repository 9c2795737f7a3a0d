#include "overview/views/SplitBody.h"

#include "overview/views/WidgetBars.h"
#include "overview/views/WidgetBigNumber.h"
#include "overview/views/WidgetCard.h"
#include "overview/views/WidgetFont.h"
#include "overview/views/WidgetScale.h"
#include "overview/views/WidgetText.h"
#include "ui/views/SymbolImage.h"

#include <QPainter>

namespace vantry {

namespace {

// The tinted tab in the card's top-right corner with the card's symbol.
class CornerTab : public WidgetPart {
public:
    explicit CornerTab(std::string symbol) : WidgetPart(true), symbol_(std::move(symbol)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QSizeF sizeFor(qreal width) const override { return {width, static_cast<qreal>(height())}; }

    static constexpr double kSymbol = 26;
    static constexpr double kSymbolTop = 22;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        begin(painter);
        const QRectF tab(rect());
        const QColor fill = look().ground == WidgetGround::ink ? color(WidgetInk::named("black", 0.24))
                                                                 : color(WidgetInk::named("widget-ink", 0.05));
        WidgetCard::paintCut(this, painter, [&](QPainter& into) {
            // Only the bottom-left corner is rounded.
            const double radius = std::min({20.0, tab.width() / 2, tab.height() / 2});
            QPainterPath shape;
            shape.moveTo(tab.topLeft());
            shape.lineTo(tab.topRight());
            shape.lineTo(tab.bottomRight());
            shape.lineTo(tab.left() + radius, tab.bottom());
            shape.quadTo(tab.bottomLeft(), QPointF(tab.left(), tab.bottom() - radius));
            shape.closeSubpath();
            into.fillPath(shape, fill);
        });
        const QRectF glyph(tab.center().x() - kSymbol / 2, kSymbolTop, kSymbol, kSymbol);
        SymbolImage::paint(painter, glyph, symbol_, color(WidgetInk::quiet()));
    }

private:
    std::string symbol_;
};

}  // namespace

SplitBody::SplitBody(SplitContent content, QWidget* parent) : WidgetBody(false, parent), content_(std::move(content)) {
    rebuild();
}

void SplitBody::setContent(SplitContent content) {
    if (content == content_) return;
    content_ = std::move(content);
    rebuild();
}

void SplitBody::rebuild() {
    dropMade();
    const SplitContent& c = content_;
    tab_ = add(new CornerTab(c.symbol));
    tab_->lower();
    const std::optional<QString> unit = c.unit ? std::optional(QString::fromStdString(*c.unit)) : std::nullopt;
    figure_ = add(new WidgetBigNumber(QString::fromStdString(c.value), unit, std::nullopt, std::nullopt));
    caption_ = add(new WidgetText(QString::fromStdString(c.caption),
                                  WidgetFont::custom({11, FontWeight::regular, FontDesign::monospaced, true}, 0.99),
                                  WidgetInk::quiet(), WidgetText::Lines::wrapped, true, nullptr, true));
    std::vector<QString> marks;
    for (const std::string& mark : c.scaleMarks) marks.push_back(QString::fromStdString(mark));
    scale_ = add(new WidgetScale(marks));
    if (!level_) {
        level_ = new WidgetLevel(c.level, this);
        level_->show();
    }
    level_->setFraction(c.level);
    setSpoken(QString::fromStdString(c.caption), QString::fromStdString(c.value) + unit.value_or(QString()));
    layOut();
}

void SplitBody::layOut() {
    const QRectF area = inside();
    layColumn({Item::of(figure_), Item::of(caption_, 5), Item::space(0), Item::of(scale_), Item::edge(level_)}, area);
    // The tab: 27% of the card's width and 58% of its height, flush in the top-right corner.
    const QSizeF tab(width() * 0.27, height() * 0.58);
    tab_->setGeometry(QRectF(QPointF(width() - tab.width(), 0), tab).toAlignedRect());
}

}  // namespace vantry

/*
 * Lays a name line, a headline and an optional running total beside a picture of the computer. New
 * content that differs from the held content drops the made pieces, builds fresh ones and lays
 * them out. The name line works from one geometry calculation, which its painting, its size and
 * its rect getters all go through, so what is reported matches what is drawn. The body gives the
 * texts whatever width the picture's counted part leaves.
 */
#include "overview/views/PortraitBody.h"

#include "overview/views/WidgetArtwork.h"
#include "overview/views/WidgetFont.h"
#include "overview/views/WidgetHeadline.h"
#include "overview/views/WidgetText.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace vantry {

namespace {

const QFont& specsFont() {
    return WidgetFont::custom({11.5, FontWeight::regular, FontDesign::monospaced, true});
}

QString joined(const std::vector<std::string>& items, const QString& separator) {
    QStringList list;
    for (const std::string& item : items) list << QString::fromStdString(item);
    return list.join(separator);
}

}  // namespace

PortraitNameLine::PortraitNameLine(const PortraitContent& content, QWidget* parent)
    : WidgetPart(true, parent),
      healthy_(content.healthy),
      hasSpecs_(!content.specs.empty()),
      name_(QString::fromStdString(content.name), WidgetFont::lead(), WidgetTextLayout::Lines::natural),
      specs_(joined(content.specs, QStringLiteral("  \u00B7  ")), specsFont(), WidgetTextLayout::Lines::one) {}

WidgetInk PortraitNameLine::dotInk() const {
    return WidgetInk::ofTone(healthy_ ? WidgetTone::green : WidgetTone::amber);
}

PortraitNameLine::Placed PortraitNameLine::placed(qreal width) const {
    Placed at;
    const QSizeF name = name_.size(1e6);
    const qreal specsLeft = kDot + kSpacing + name.width() + kSpacing;
    at.specsRoom = hasSpecs_ ? std::max<qreal>(width - specsLeft, 0) : 0;
    const QSizeF specs = hasSpecs_ ? specs_.size(at.specsRoom) : QSizeF();
    at.height = std::max({kDot, name.height(), specs.height()});
    at.dot = QRectF(0, (at.height - kDot) / 2, kDot, kDot);
    at.name = QRectF(QPointF(kDot + kSpacing, (at.height - name.height()) / 2), name);
    if (hasSpecs_) at.specs = QRectF(QPointF(specsLeft, (at.height - specs.height()) / 2), specs);
    return at;
}

QRectF PortraitNameLine::dotRect() const {
    return placed(width()).dot;
}

QRectF PortraitNameLine::nameRect() const {
    return placed(width()).name;
}

QRectF PortraitNameLine::specsRect() const {
    return placed(width()).specs;
}

QString PortraitNameLine::shownSpecs() const {
    return hasSpecs_ ? specs_.shown(placed(width()).specsRoom) : QString();
}

// Ends at the last thing drawn, capped at the offered width even when the name alone is wider.
QSizeF PortraitNameLine::sizeFor(qreal width) const {
    const Placed at = placed(width);
    return {std::min(width, hasSpecs_ ? at.specs.right() : at.name.right()), at.height};
}

void PortraitNameLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    const Placed at = placed(width());
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(dotInk()));
    painter.drawEllipse(at.dot);
    painter.setPen(color(WidgetInk::ink(0.7)));
    name_.paint(painter, at.name.topLeft(), at.name.width());
    if (hasSpecs_) {
        painter.setPen(color(WidgetInk::quiet()));
        // Takes the room that was measured, not the measured width, so the text is cut as in
        // `shownSpecs`.
        specs_.paint(painter, at.specs.topLeft(), at.specsRoom);
    }
}

PortraitBody::PortraitBody(PortraitContent content, QWidget* parent)
    : WidgetBody(false, parent), content_(std::move(content)) {
    rebuild();
}

void PortraitBody::setContent(PortraitContent content) {
    if (content == content_) return;
    content_ = std::move(content);
    rebuild();
}

// The name line copies its content when constructed, so changed content needs new pieces. A
// missing running total must reset its pointer to null, because `layOut` tests that pointer after
// the old piece has been dropped.
void PortraitBody::rebuild() {
    dropMade();
    const PortraitContent& c = content_;
    picture_ = add(new WidgetArtwork(WidgetArtworkRef::thisMac(), kPicture));
    picture_->lower();
    nameLine_ = add(new PortraitNameLine(c));
    headline_ = add(new WidgetHeadline(QString::fromStdString(c.verdict)));
    accumulation_ = c.accumulation ? add(new WidgetText(QString::fromStdString(*c.accumulation), specsFont(),
                                                        WidgetInk::quiet(), WidgetText::Lines::wrapped, true))
                                   : nullptr;
    // The whole portrait fades while the board is arranged, its headline too.
    headline_->setDimsWhileArranging(true);
    setSpoken(QString::fromStdString(c.verdict), joined(c.specs, QStringLiteral(", ")));
    layOut();
}

void PortraitBody::layOut() {
    const QRectF area = inside();
    // The picture counts 166 of its 200 across: it reaches 30 past its box on the trailing side and 4 on the other.
    const double counted = kPicture - kPictureTrailing - kPictureLeading;
    // In an area 400 wide the texts get 400 - 18 - 166 = 216. The picture then starts at 216 + 18
    // - 4 = 230 and ends at 430, 30 past the area. A narrow area leaves a column of zero, not a
    // negative one.
    const double column = std::max(area.width() - kSpacing - counted, 0.0);
    const QRectF texts(area.left(), area.top() + 2, column, std::max(area.height() - 4, 0.0));
    std::vector<Item> items{Item::of(nameLine_), Item::space(10), Item::of(headline_)};
    if (accumulation_) items.push_back(Item::of(accumulation_, 9));
    layColumn(items, texts);
    const double left = area.left() + column + kSpacing - kPictureLeading;
    put(picture_, {left, area.top() + (area.height() - kPicture) / 2}, kPicture);
}

}  // namespace vantry

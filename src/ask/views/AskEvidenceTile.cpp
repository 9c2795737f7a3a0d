/*
 * Draws one reading in two forms, as a card of fixed width and as a single line of link text. Each
 * widget keeps its own copy of the reading, is enabled only when that reading has a route, and
 * looks up fonts and colours in the current environment each time it paints. The card's sizeHint()
 * repeats the sums by which paintLabel() places its rows, so the two have to change together.
 * changesMeasure() tells both widgets when their measurements may be out of date.
 */
#include "ask/views/AskEvidenceTile.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/TextFit.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace vantry {

namespace {

constexpr int kRowGap = 12;
// The width kept free for the symbol and the least height of the heading. The symbol itself is
// drawn as tall as the body font.
constexpr int kSymbolBox = 16;

// These helpers serve both measuring and painting, so a font changed here changes in the size
// hints too.
QFont titleFont(const ViewEnvironment& environment) { return kitFont(TextStyle::headline, environment); }
QFont valueFont(const ViewEnvironment& environment) {
    return KitText::fontFor({pixelSize(TextStyle::title), FontWeight::bold, FontDesign::standard, true}, environment);
}
QFont bodyFont(const ViewEnvironment& environment) { return kitFont(TextStyle::body, environment); }
QFont captionFont(const ViewEnvironment& environment) { return kitFont(TextStyle::caption, environment); }

// At most two lines of `text` at `width`; the second ends in an ellipsis
// when more would follow.
QStringList twoLines(const QString& text, const QFont& font, double width) {
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (int index = 0; index < 2; ++index) {
        QTextLine line = layout.createLine();
        // No valid line comes back once the text is used up, so a short text yields fewer than two
        // lines.
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // In a text of 90 characters where the second line starts at 40 and holds 38, 78 is less
        // than 90, so more would follow. All the text from 40 on is then handed over to be cut,
        // not just the 38 that fit, because the cut needs to see that there is more.
        if (index == 1 && line.textStart() + line.textLength() < text.size()) {
            lines << TextFit::line(text.mid(line.textStart()), font, width, TextCut::tail, nullptr);
            break;
        }
        // Trimming drops the space at which the line was broken.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

}  // namespace

AskEvidenceTile::AskEvidenceTile(AskReading reading, std::function<void()> open, QWidget* parent)
    : VantryButton(VantryButtonStyle{.radius = 18, .scaleOnPress = true, .showsHover = true, .washInset = 0}, parent),
      reading_(std::move(reading)) {
    // The parameter has been moved from by now, so the body may read only reading_.
    setEnabled(reading_.route.has_value());
    setText(QString::fromStdString(reading_.title));
    // shownTitle() and detailLines() work from kWidth and not from the actual width, so the card
    // must not be stretched.
    setFixedWidth(kWidth);
    // An empty `open` is never connected, as calling an empty std::function would throw.
    if (open) connect(this, &QAbstractButton::clicked, this, [this, open] {
        if (reading_.route) open();
    });
}

// Shared by the text-sized widgets of this folder. Polish is included because it comes before the
// first show, when a size asked for earlier may have been measured with other fonts.
bool changesMeasure(const QEvent* event) {
    return KitEnvironment::changedFor(event) ||
           event->type() == QEvent::Polish || event->type() == QEvent::FontChange;
}

bool AskEvidenceTile::event(QEvent* event) {
    // The event still goes on to the base class, whatever it was.
    if (changesMeasure(event)) updateGeometry();
    return VantryButton::event(event);
}

bool AskReadingLink::event(QEvent* event) {
    if (changesMeasure(event)) updateGeometry();
    return VantryButton::event(event);
}

QString AskEvidenceTile::shownTitle() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    // The room right of the symbol: 288 - 28 - 16 - 8 = 236, the same width paintLabel() gives the
    // title.
    const double width = kWidth - 2 * kPadding - kSymbolBox - 8;
    return TextFit::line(QString::fromStdString(reading_.title), titleFont(environment), width, TextCut::tail, this);
}

QStringList AskEvidenceTile::detailLines() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    double width = kWidth - 2 * kPadding;
    // The chevron is a square as high as the caption font, with 8 before it. With a caption 14
    // high the detail wraps at 238 instead of 260.
    if (reading_.route) width -= 8 + QFontMetricsF(captionFont(environment)).height();
    return twoLines(QString::fromStdString(reading_.detail), bodyFont(environment), width);
}

QSize AskEvidenceTile::sizeHint() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    // A small headline font must not make the row lower than the symbol's box.
    const double heading = std::max<double>(QFontMetricsF(titleFont(environment)).height(), kSymbolBox);
    const double figure = QFontMetricsF(valueFont(environment)).height();
    // The detail keeps the height of two lines however many it has.
    const double detail = 2 * QFontMetricsF(bodyFont(environment)).lineSpacing();
    // With a heading of 20, a figure of 28 and body lines of 18 this is 28 + 20 + 28 + 36 + 24 =
    // 136.
    return {kWidth, static_cast<int>(std::ceil(2 * kPadding + heading + figure + detail + 2 * kRowGap))};
}

QString AskEvidenceTile::accessibleLabel() const {
    QString figure = QString::fromStdString(reading_.value);
    if (!reading_.unit.empty()) figure += " " + QString::fromStdString(reading_.unit);
    // The three values go in with one call, so a percent sign followed by a digit inside a title
    // or value is not taken for a placeholder. "Battery", "80", "%" and "Good" read as "Battery,
    // 80 %. Good".
    return tr("%1, %2. %3").arg(QString::fromStdString(reading_.title), figure, QString::fromStdString(reading_.detail));
}

void AskEvidenceTile::paintLabel(QPainter& painter, const QRectF& rect) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    painter.fillPath(ContinuousShape::roundedRect(rect, 18), toQColor(environment.color(tokens::surfacePanel)));
    painter.strokePath(ContinuousShape::insetRoundedRect(rect, 18, 1), QPen(qcolor(Color("hairline"), environment), 1));
    const QRectF box = rect.adjusted(kPadding, kPadding, -kPadding, -kPadding);

    const QFont title = titleFont(environment);
    // Has to match the heading in sizeHint(), since the rows below are placed from it.
    const double headingHeight = std::max<double>(QFontMetricsF(title).height(), kSymbolBox);
    const QFont body = bodyFont(environment);
    const double symbolSide = QFontMetricsF(body).height();
    // Centred on the heading row: a symbol of 17 in a heading of 20 starts 1.5 down.
    SymbolImage::paint(painter, QRectF(box.left(), box.top() + (headingHeight - symbolSide) / 2, symbolSide, symbolSide),
                       reading_.symbol, toQColor(environment.color(tokens::inkBody)));
    painter.setFont(title);
    painter.setPen(toQColor(environment.color(tokens::inkLabel)));
    painter.drawText(QRectF(box.left() + kSymbolBox + 8, box.top(), box.width() - kSymbolBox - 8, headingHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownTitle());

    const QFont value = valueFont(environment);
    const QFontMetricsF valueMetrics(value);
    const double figureTop = box.top() + headingHeight + kRowGap;
    // Drawing at a point takes the baseline and not the top, hence the ascent. The unit reuses
    // this baseline, so the two font sizes line up at the foot.
    const double baseline = figureTop + valueMetrics.ascent();
    const QString valueText = QString::fromStdString(reading_.value);
    painter.setFont(value);
    // The pen is still the title's, so title and value share one colour.
    painter.drawText(QPointF(box.left(), baseline), valueText);
    if (!reading_.unit.empty()) {
        painter.setFont(body);
        painter.setPen(toQColor(environment.color(tokens::inkMuted)));
        // The advance is measured in the value's font although the unit is drawn in the body font,
        // because it is the value that has to be cleared.
        painter.drawText(QPointF(box.left() + valueMetrics.horizontalAdvance(valueText) + 4, baseline),
                         QString::fromStdString(reading_.unit));
    }

    // With the sizes in sizeHint()'s example the figure starts at 46 and the detail at 86; two
    // lines of 18 and the padding of 14 then end at 136, the height asked for.
    const double detailTop = figureTop + valueMetrics.height() + kRowGap;
    const QFontMetricsF bodyMetrics(body);
    painter.setFont(body);
    painter.setPen(toQColor(environment.color(reading_.tone == AskTone::attention ? ColorToken("amber-text")
                                                                                   : tokens::inkBody)));
    const QStringList lines = detailLines();
    for (int index = 0; index < lines.size(); ++index) {
        painter.drawText(QPointF(box.left(), detailTop + bodyMetrics.ascent() + index * bodyMetrics.lineSpacing()),
                         lines[index]);
    }
    if (reading_.route) {
        const QFont caption = captionFont(environment);
        const double side = QFontMetricsF(caption).height();
        // Two lines are counted even when one is drawn, so the chevron sits at the same height on
        // every card in the same fonts.
        const double detailHeight = 2 * bodyMetrics.lineSpacing();
        SymbolImage::paint(painter, QRectF(box.right() - side, detailTop + (detailHeight - side) / 2, side, side),
                           "chevron.right", qcolor(Color("violet-text"), environment));
    }
}

AskReadingLink::AskReadingLink(AskReading reading, std::function<void()> open, QWidget* parent)
    : VantryButton(VantryButtonStyle{.radius = 6, .scaleOnPress = false, .showsHover = false}, parent),
      reading_(std::move(reading)) {
    setEnabled(reading_.route.has_value());
    // The label is made once here; sizeHint() and paintLabel() both go by text().
    setText(label(reading_));
    if (open) connect(this, &QAbstractButton::clicked, this, [this, open] {
        if (reading_.route) open();
    });
}

QString AskReadingLink::label(const AskReading& reading) {
    // A reading of "Battery", "80" and "%" becomes "Battery · 80 %"; without a unit no space is
    // left at the end.
    std::string figure = reading.value;
    if (!reading.unit.empty()) figure += " " + reading.unit;
    return QString::fromStdString(reading.title + " \u00B7 " + figure);
}

QSize AskReadingLink::sizeHint() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QFontMetricsF metrics(bodyFont(environment));
    const double chevron = QFontMetricsF(captionFont(environment)).height();
    // Text, a gap of 4 and the square chevron, as paintLabel() sets them out: 120.4 + 4 + 14 gives
    // 139.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 4 + chevron)),
            static_cast<int>(std::ceil(metrics.height()))};
}

void AskReadingLink::paintLabel(QPainter& painter, const QRectF& rect) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QColor ink = qcolor(Color("violet-text"), environment);
    const QFont body = bodyFont(environment);
    painter.setFont(body);
    painter.setPen(ink);
    const double advance = QFontMetricsF(body).horizontalAdvance(text());
    // The extra 1 gives the text some slack against rounding at its right edge.
    painter.drawText(QRectF(rect.left(), rect.top(), advance + 1, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    const double side = QFontMetricsF(captionFont(environment)).height();
    // Placed from the end of the text and not from the right edge, so the chevron stays beside the
    // words when the link is given more width.
    SymbolImage::paint(painter, QRectF(rect.left() + advance + 4, rect.center().y() - side / 2, side, side),
                       "chevron.right", ink);
}

}  // namespace vantry

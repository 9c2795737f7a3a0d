/*
 * Paints one widget card by hand and makes it pressable when it has something to open. setReading
 * replaces the card's state and schedules a repaint; paintEvent then picks one of three faces:
 * content with its share strip, the words for a failed reading, or placeholder bones. Each face is
 * laid out afresh from the widget's current size, working down from the header. Text is generally
 * shrunk in 5 % steps to a floor before it is cut. The spoken value is chosen by the same
 * conditions as the face, so the two must change together.
 */
#include "app/views/PopoverWidgetCard.h"

#include "overview/BentoReadings.h"
#include "overview/WidgetCardLook.h"
#include "overview/WidgetTone.h"
#include "overview/views/WidgetArtwork.h"
#include "overview/views/WidgetBone.h"
#include "app/PopoverCardFace.h"
#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"
#include "ui/views/TextFit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

// Tracking is an absolute distance, not a percentage; zero leaves the font's spacing as kitFont
// set it.
QFont fontOf(double size, FontWeight weight, double tracking = 0, bool mono = false) {
    QFont font = kitFont(FontSpec{size, weight, mono ? FontDesign::monospaced : FontDesign::standard});
    if (tracking != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

// The largest font from `font` down to `minimumScale` of it that fits one
// line of `width`.
QFont shrunkToFit(QFont font, const QString& text, double width, double minimumScale) {
    // pixelSize() is -1 for a font sized in points, in which case the point size stands in as the
    // starting number.
    const double full = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    // Repeated subtraction of 0.05 can land a hair below the floor, and the small slack keeps that
    // last step. With a floor of 0.75 there are six tries, from 1.0 to 0.75.
    for (double scale = 1.0; scale >= minimumScale - 1e-9; scale -= 0.05) {
        QFont trial = font;
        // Whole pixels mean that two steps can give the same size: from 9, the scales 1.0 and 0.95
        // both give 9, and 0.9 gives 8. The lower bound of 1 is there because Qt accepts no pixel
        // size of zero.
        trial.setPixelSize(std::max(1, static_cast<int>(std::lround(full * scale))));
        if (QFontMetricsF(trial).horizontalAdvance(text) <= width) return trial;
        // Remembers the last try, so text that fits at no step comes back in the smallest font,
        // still too wide. The caller has to deal with the rest.
        font = trial;
    }
    return font;
}

// The largest font from `font` down to `minimumScale` of it in which `text`
// wraps into at most `lines` lines of `width` without breaking a word.
QFont shrunkToLines(QFont font, const QString& text, double width, int lines, double minimumScale) {
    const double full = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto fits = [&](const QFont& trial) {
        const QFontMetricsF metrics(trial);
        // Word wrap leaves a word that is too long whole on its line, so counting lines would pass
        // it although it sticks out. Hence each word is measured by itself first.
        for (const QString& word : words) {
            if (metrics.horizontalAdvance(word) > width) return false;
        }
        QTextLayout layout(text, trial);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        int count = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides how much text this line takes, so it must be set before the next
            // line is created.
            line.setLineWidth(width);
            ++count;
        }
        layout.endLayout();
        return count <= lines;
    };
    for (double scale = 1.0; scale >= minimumScale - 1e-9; scale -= 0.05) {
        QFont trial = font;
        trial.setPixelSize(std::max(1, static_cast<int>(std::lround(full * scale))));
        // Assigned before the test, so the smallest size remains when none fits.
        font = trial;
        if (fits(trial)) break;
    }
    return font;
}

// Draws `text` in at most `lines` lines from the top of `box`, the last one
// cut as `cut` says when text is left; returns the height used.
double drawLines(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, int lines, TextCut cut,
                 const QWidget* where) {
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    double y = 0;
    // The box limits the width only; its height is not checked, so the caller must pass a line
    // count that fits. drawText at a point places the baseline, hence the ascent added to each
    // line's top.
    for (const QString& line : TextFit::wrappedLines(text, font, box.width(), lines, cut, where)) {
        painter.drawText(QPointF(box.left(), box.top() + y + metrics.ascent()), line);
        y += metrics.height();
    }
    return y;
}

// How many lines of `font` stand in `height`, at least one.
int linesIn(const QFont& font, double height) {
    // The half point forgives rounding: a height of 35.6 with lines of 12 gives 36.1 / 12 and so
    // three lines, where the bare height would give two.
    return std::max(1, static_cast<int>(std::floor((height + 0.5) / QFontMetricsF(font).height())));
}

QString qtext(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// One line is judged by its total width, several by wrapping. Both stop at 75 %, so the result may
// still not fit and drawing must be ready to cut.
QFont PopoverWidgetCard::sentenceFont(const QFont& font, const QString& text, double width, int lines) {
    return lines <= 1 ? shrunkToFit(font, text, width, 0.75) : shrunkToLines(font, text, width, lines, 0.75);
}

PopoverWidgetCard::PopoverWidgetCard(BentoWidget widget, QWidget* parent)
    : QWidget(parent), widget_(widget), shadow_(new MotionScope(tokens::hoverEase, 0, this)) {
    setAttribute(Qt::WA_Hover);
    // The card's own painting does not use this value; it is offered outside through the signal
    // and shadowAmount().
    connect(shadow_, &MotionScope::valueChanged, this, &PopoverWidgetCard::shadowChanged);
    setObjectName(QString::fromLatin1(rawValue(widget).data()));
}

// No card means the bones are shown. An empty callback makes the card inert: no hand cursor, no
// press and no accessible action.
void PopoverWidgetCard::setReading(std::optional<BentoCard> card, WidgetGround ground, PopoverSize size,
                                   std::function<void()> open) {
    card_ = std::move(card);
    ground_ = ground;
    size_ = size;
    // The test that follows must read the member, as the parameter has been moved from.
    open_ = std::move(open);
    // Only a card that opens something looks pressable.
    if (open_) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
    update();
}

WidgetTone PopoverWidgetCard::tone() const { return card_ ? card_->tone() : WidgetTone::standard; }

QColor PopoverWidgetCard::inkColor() const {
    const WidgetCardLook look{ground_, tone()};
    return qcolor(Color(look.ink()), KitEnvironment::of(this));
}

QColor PopoverWidgetCard::secondaryInkColor() const {
    const WidgetCardLook look{ground_, tone()};
    return qcolor(Color(look.ink()).opacity(look.quietOpacity()), KitEnvironment::of(this));
}

QString PopoverWidgetCard::accessibleLabel() const { return tr(std::string(title(widget_)).c_str()); }

// A failure counts only when there is no content. A card with content keeps showing it even if
// probeFailed is set.
bool PopoverWidgetCard::unavailable() const { return card_ && !card_->content && card_->reading.probeFailed; }

QString PopoverWidgetCard::accessibleValue() const {
    // Must come before the next test: a failed card has no content either and would otherwise be
    // spoken as still reading.
    if (unavailable()) return QString::fromStdString(BentoReadings::unavailableLine(widget_));
    if (!card_ || !card_->content) return tr("still reading");
    return qtext(PopoverCardFace::spokenValue(*card_->content));
}

QStringList PopoverWidgetCard::accessibleActionNames() const {
    return open_ ? QStringList{QStringLiteral("Press")} : QStringList{};
}

// The action's name is ignored, since Press is the only one offered.
void PopoverWidgetCard::doAccessibleAction(const QString&) {
    if (open_) open_();
}

double PopoverWidgetCard::shadowAmount() const { return shadow_->value(); }

void PopoverWidgetCard::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    hovering_ = true;
    // Reduce Motion is read at each crossing, so a changed setting applies from the next one.
    shadow_->change(1, KitEnvironment::of(this).reduceMotion);
    emit hoveringChanged(true);
}

void PopoverWidgetCard::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    hovering_ = false;
    shadow_->change(0, KitEnvironment::of(this).reduceMotion);
    emit hoveringChanged(false);
}

void PopoverWidgetCard::mouseReleaseEvent(QMouseEvent* event) {
    // Acts on release inside the card, so a press can be cancelled by dragging off it. Other
    // releases go to the base class, which ignores them and so lets the parent have them.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && open_) {
        open_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PopoverWidgetCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment environment = KitEnvironment::of(this);
    const WidgetCardLook look{ground_, tone()};
    const QPainterPath shape = ContinuousShape::roundedRect(QRectF(rect()), kRadius);
    // The clip stays on for everything painted after it. The strip is a plain rectangle along the
    // bottom edge and gets its rounded corners from here.
    painter.setClipPath(shape);
    painter.fillPath(shape, qcolor(Color(look.groundColor()), environment));
    const QRectF area = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    // This test is the precondition of paintContent and paintStrip, which both dereference the
    // content unchecked.
    if (card_ && card_->content) {
        paintContent(painter, area);
        paintStrip(painter);
    } else if (unavailable()) {
        paintUnavailable(painter, area);
    } else {
        paintBones(painter, area);
    }
}

void PopoverWidgetCard::paintBones(QPainter& painter, const QRectF& area) const {
    // Bones use the standard tone whatever tone() says, since no content backs another one yet.
    const WidgetCardLook look{ground_, WidgetTone::standard};
    const ViewEnvironment environment = KitEnvironment::of(this);
    // Under Reduce Transparency a fixed opacity replaces the one the look would give.
    const double veil = environment.reduceTransparency ? 0.16 : look.veilOpacity();
    const QColor fill = qcolor(Color(look.ink()).opacity(veil), environment);
    const double sentence = PopoverCardFace::metrics(size_).sentence;
    // These two follow the header's layout: a 9-point symbol, then the title 13 from the left,
    // which is 9 plus the gap of 4.
    WidgetBone::paint(painter, QRectF(area.left(), area.top(), 9, 9), 3, fill);
    WidgetBone::paint(painter, QRectF(area.left() + 13, area.top() + 0.25, 34, 8.5), 3, fill);
    // The value's bone is as tall as the sentence's font size, so it follows the metrics of the
    // card's size.
    const double valueTop = area.top() + 9 + 2;
    WidgetBone::paint(painter, QRectF(area.left(), valueTop, size_ == PopoverSize::small ? 44 : 92, sentence), 4, fill);
    if (size_ != PopoverSize::block) return;
    const double rowTop = valueTop + sentence + 3;
    WidgetBone::paint(painter, QRectF(area.left(), rowTop, 110, 9.5), 3, fill);
    WidgetBone::paint(painter, QRectF(area.left(), rowTop + 9.5 + 2, 84, 9.5), 3, fill);
}

// Header: symbol and title on one line, 4 apart; the widget's own where
// the content names none.
void PopoverWidgetCard::paintHeader(QPainter& painter, const QRectF& area, std::string symbol, QString heading) const {
    // The namespace is spelled out because the parameter hides the function of the same name.
    if (symbol.empty()) symbol = std::string(vantry::symbol(widget_));
    if (heading.isEmpty()) heading = tr(std::string(title(widget_)).c_str());
    const QColor accent = qcolor(Color(toneColor(tone(), ground_)), KitEnvironment::of(this));
    SymbolImage::paint(painter, QRectF(area.left(), area.top() + 0.5, 9, 9), symbol, accent);
    QFont header = fontOf(8.5, FontWeight::regular, 0.4, true);
    header.setCapitalization(QFont::AllUppercase);
    const double titleLeft = area.left() + 13;
    // A small card's title shrinks a little rather than losing letters.
    header = KitText::fitted(header, heading, area.right() - titleLeft, 0.8);
    painter.setFont(header);
    painter.setPen(secondaryInkColor());
    const QFontMetricsF headerMetrics(header);
    // Centres the text on 5 below the top, the middle of the symbol, which spans 0.5 to 9.5. With
    // an ascent of 8 and a descent of 2 the baseline falls at 5 + 3 = 8, and the text spans 0 to
    // 10.
    painter.drawText(QPointF(titleLeft, area.top() + 5 + (headerMetrics.ascent() - headerMetrics.descent()) / 2),
                     TextFit::line(heading, headerMetrics, area.right() - titleLeft, TextCut::none, this));
}

// A card whose reading failed says so, as the Overview's own card does,
// rather than standing as bones that never fill.
void PopoverWidgetCard::paintUnavailable(QPainter& painter, const QRectF& area) const {
    // Empty strings make the header fall back to the widget's own symbol and title.
    paintHeader(painter, area, {}, {});
    const auto metrics = PopoverCardFace::metrics(size_);
    const QString line = QString::fromStdString(BentoReadings::unavailableLine(widget_));
    // The header takes 10 and the gap 2. paintContent starts its value at the same height, so both
    // change together.
    const double y = area.top() + 10 + 2;
    const QRectF box(area.left(), y, area.width(), area.bottom() - y);
    // The card's own words, not a reading: they take every line the card
    // has room for. Only a one-column cell is too small for some of them:
    // there the last line is cut at its tail, and the whole is spoken.
    const QFont full = fontOf(metrics.sentence, FontWeight::semibold, metrics.sentenceTracking);
    const int lines = std::max(metrics.sentenceLines, linesIn(full, box.height()));
    const QFont font = sentenceFont(full, line, box.width(), lines);
    QColor dimmed = inkColor();
    // Multiplying keeps whatever opacity the ink already has instead of overwriting it.
    dimmed.setAlphaF(dimmed.alphaF() * 0.55);
    painter.setPen(dimmed);
    // Lines are counted again because the shrunk font may leave room for more. In a box 40 high,
    // lines of 18 fit twice, but once shrunk to 13 they fit three times.
    drawLines(painter, box, line, font, std::max(lines, linesIn(font, box.height())),
              size_ == PopoverSize::small ? TextCut::tail : TextCut::none, this);
}

// Works downwards with y as the running top edge: header, then value, then evidence rows. Each
// part that draws moves y past itself, so a missing part leaves no hole.
void PopoverWidgetCard::paintContent(QPainter& painter, const QRectF& area) const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const WidgetContent& content = *card_->content;
    const QColor ink = inkColor();
    const QColor secondary = secondaryInkColor();
    QColor soft = ink;
    soft.setAlphaF(ink.alphaF() * 0.7);
    const auto metrics = PopoverCardFace::metrics(size_);

    std::string symbol = content.symbol().value_or(std::string());
    const QColor accent = qcolor(Color(toneColor(tone(), ground_)), environment);
    paintHeader(painter, area, symbol, content.title() ? qtext(*content.title()) : QString());
    double y = area.top() + 10 + 2;

    const auto value = PopoverCardFace::valueArea(content);
    switch (value.kind) {
        case PopoverCardFace::ValueArea::Kind::figure: {
            const QString figure = qtext(value.figure->value);
            const QString unit = value.figure->unit ? qtext(*value.figure->unit) : QString();
            QFont figureFont = fontOf(metrics.figure, FontWeight::semibold, metrics.figureTracking);
            QFont unitFont = fontOf(metrics.unit, FontWeight::medium);
            // The row shrinks as one down to 70 %.
            for (double scale = 1.0; scale >= 0.7 - 1e-9; scale -= 0.05) {
                QFont f = figureFont;
                QFont u = unitFont;
                f.setPixelSize(std::max(1, static_cast<int>(std::lround(metrics.figure * scale))));
                u.setPixelSize(std::max(1, static_cast<int>(std::lround(metrics.unit * scale))));
                // The gap of 2 before the unit counts only when there is a unit, so a bare figure
                // may use the full width. Both sizes are scaled from the metrics at each step, so
                // rounding does not build up.
                const double width = QFontMetricsF(f).horizontalAdvance(figure) +
                                     (unit.isEmpty() ? 0 : 2 + QFontMetricsF(u).horizontalAdvance(unit));
                // Taken over before the test, so the pair at 70 % is kept when even that is too
                // wide.
                figureFont = f;
                unitFont = u;
                if (width <= area.width()) break;
            }
            const QFontMetricsF fm(figureFont);
            // Figure and unit share this baseline, so the smaller unit stands level with the
            // figure's foot.
            const double baseline = y + fm.ascent();
            painter.setFont(figureFont);
            painter.setPen(soft);
            const QString shownFigure = TextFit::line(figure, fm, area.width(), TextCut::none, this);
            painter.drawText(QPointF(area.left(), baseline), shownFigure);
            if (!unit.isEmpty()) {
                painter.setFont(unitFont);
                painter.setPen(ink);
                // Placed after the text really drawn, not the original figure, so the gap stays 2
                // even if fitting changed it.
                painter.drawText(QPointF(area.left() + fm.horizontalAdvance(shownFigure) + 2, baseline), unit);
            }
            y += fm.height();
            // A small card leaves the summary out, and y moves only when one is drawn.
            if (size_ != PopoverSize::small) {
                if (const auto summary = content.summary()) {
                    const QFont line = fontOf(9.5, FontWeight::regular);
                    painter.setFont(line);
                    painter.setPen(ink);
                    const QFontMetricsF lm(line);
                    painter.drawText(QPointF(area.left(), y + lm.ascent()),
                                     TextFit::line(qtext(*summary), lm, area.width(), TextCut::none, this));
                    y += lm.height();
                }
            }
            break;
        }
        case PopoverCardFace::ValueArea::Kind::sentence: {
            const QString text = qtext(value.sentence);
            QFont font = fontOf(metrics.sentence, FontWeight::semibold, metrics.sentenceTracking);
            // Shrinking comes first, down to 75 %; only text still too long then loses its tail. y
            // later grows by the lines really used, so a short sentence lets the rows sit higher.
            font = sentenceFont(font, text, area.width(), metrics.sentenceLines);
            painter.setPen(soft);
            // A reading's sentence keeps to its lines, cut at the tail past them.
            y += drawLines(painter, QRectF(area.left(), y, area.width(), area.bottom() - y), text, font,
                           metrics.sentenceLines, TextCut::tail, this);
            break;
        }
        case PopoverCardFace::ValueArea::Kind::artwork: {
            double x = area.left();
            // Tiles of 16 advance by 13, so each covers the last 3 of the one before: three of
            // them start at 0, 13 and 26 and end at 42. Their number is not limited here.
            for (const auto& ref : value.artworks) {
                const QRectF box(x, y, 16, 16);
                // A symbol is drawn only when no picture is found, inset by 3 to 10 points square.
                // With neither, the place stays blank but still takes its step.
                if (auto picture = WidgetArtwork::pictureOf(ref, 16)) {
                    picture->paint(&painter, box.toRect());
                } else if (ref.kind == WidgetArtworkRef::Kind::symbol) {
                    SymbolImage::paint(painter, box.adjusted(3, 3, -3, -3), ref.text, accent);
                }
                x += 16 - 3;
            }
            // Added once for the whole row of tiles, even when the list is empty.
            y += 16;
            break;
        }
        case PopoverCardFace::ValueArea::Kind::nothing: break;
    }

    const auto rows = PopoverCardFace::evidenceRows(content, size_);
    // Leaves before the gap of 3 is added. How many rows there are is settled by evidenceRows for
    // this size; the loop does not check the card's bottom edge.
    if (rows.empty()) return;
    y += 3;
    const QFont name = fontOf(9.5, FontWeight::regular);
    const QFont figure = fontOf(9.5, FontWeight::regular, 0, true);
    const QFontMetricsF nm(name);
    const QFontMetricsF vm(figure);
    for (const auto& row : rows) {
        // A row is at least as tall as its 11-point tile, and tile, value and name are each
        // centred in it. With a height of 14 the tile starts 1.5 down.
        const double height = std::max(11.0, nm.height());
        if (auto picture = WidgetArtwork::pictureOf(row.artwork, 11)) {
            picture->paint(&painter, QRectF(area.left(), y + (height - 11) / 2, 11, 11).toRect());
        } else if (row.artwork.kind == WidgetArtworkRef::Kind::symbol) {
            SymbolImage::paint(painter, QRectF(area.left(), y + (height - 11) / 2, 11, 11), row.artwork.text, accent);
        }
        double right = area.right();
        // The value is placed first, uncut and flush right, and the name gets what is left. In an
        // area 100 wide, a value of 30 moves the right limit to 67, and a name starting at 15 has
        // 52. Without a value it has 85.
        if (row.value) {
            const QString shown = qtext(*row.value);
            const double width = vm.horizontalAdvance(shown);
            painter.setFont(figure);
            painter.setPen(secondary);
            painter.drawText(QPointF(right - width, y + (height + vm.ascent() - vm.descent()) / 2), shown);
            right -= width + 3;
        }
        painter.setFont(name);
        painter.setPen(ink);
        const double left = area.left() + 15;
        // A wide value can push the right limit past the name's start; the lower bound keeps the
        // width from turning negative.
        painter.drawText(QPointF(left, y + (height + nm.ascent() - nm.descent()) / 2),
                         TextFit::line(qtext(row.name), nm, std::max(0.0, right - left), TextCut::tail, this));
        y += height + 2;
    }
}

void PopoverWidgetCard::paintStrip(QPainter& painter) const {
    const auto segments = PopoverCardFace::shareSegments(card_->content->shares());
    // Content without shares gets no strip at all, not even an empty track.
    if (card_->content->shares().empty()) return;
    const ViewEnvironment environment = KitEnvironment::of(this);
    const WidgetCardLook look{ground_, tone()};
    const QRectF strip(0, height() - kStripHeight, width(), kStripHeight);
    // The faint track spans the full width and is painted first, so what the segments do not cover
    // shows as the remainder.
    painter.fillRect(strip, qcolor(Color(look.ink()).opacity(look.veilOpacity()), environment));
    double x = 0;
    // Segments are fractions of the card's width laid end to end. At 200 wide, 0.5 and 0.25 fill 0
    // to 100 and 100 to 150, leaving 50 of track. Each is 0.22 fainter than the one before: 1,
    // 0.78, 0.56.
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // A negative fraction becomes zero width, so it draws nothing and does not pull the next
        // segment back.
        const double w = std::max(0.0, segments[i] * width());
        painter.fillRect(QRectF(x, strip.top(), w, kStripHeight),
                         qcolor(Color(toneColor(tone(), ground_)).opacity(1 - 0.22 * static_cast<double>(i)),
                                environment));
        x += w;
    }
}

}  // namespace vantry

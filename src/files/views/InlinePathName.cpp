/*
 * Draws a slash-separated title as a row of pieces with chevrons between them, or as plain text
 * when it does not split. layoutPieces does the work: it measures the pieces, shares out a given
 * width and cuts the texts to fit. Painting, shownTexts and sizeHint all call it, the last with a
 * width too large to cut anything. Nothing is cached, so a new title or width takes effect at the
 * next call.
 */
#include "files/views/InlinePathName.h"

#include "files/FinderPathSteps.h"
#include "ui/ConjunctionList.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/TextFit.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vantry {

InlinePathName::InlinePathName(std::string title, double size, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), size_(size) {
    AccessibleControl::installFactory();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void InlinePathName::setTitle(std::string title) {
    if (title == title_) return;
    title_ = std::move(title);
    // The size hint depends on the title, so the parent layout has to be told as well as the
    // widget repainted.
    updateGeometry();
    update();
}

std::vector<std::string> InlinePathName::components(const std::string& title) {
    return FinderPathSteps::titleComponents(title);
}

QFont InlinePathName::font() const {
    return kitFont(FontSpec{size_, FontWeight::regular});
}

double InlinePathName::chevronSide() const {
    // Rounded to a whole number: size 13 gives 8.06, so 8.
    return std::round(size_ * kChevronScale);
}

// Places the pieces within `width`, in title order; empty for a title that does not split, which
// callers draw whole. `components` gives no single piece, so below this point there is a last
// piece and at least one other.
std::vector<InlinePathName::Piece> InlinePathName::layoutPieces(double width) const {
    const QFontMetricsF metrics(font());
    std::vector<Piece> pieces;
    for (const std::string& component : components(title_)) {
        const QString text = QString::fromStdString(component);
        pieces.push_back({text, 0, std::ceil(metrics.horizontalAdvance(text))});
    }
    if (pieces.empty()) return pieces;

    const auto count = static_cast<double>(pieces.size());
    // What the chevrons and gaps take, with a gap on both sides of each chevron. Three pieces at
    // size 13 need 2 x 8 + 4 x 4 = 32, so a width of 232 leaves 200 for text.
    const double fixed = (count - 1) * chevronSide() + (2 * count - 2) * kSpacing;
    const double room = std::max(width - fixed, 0.0);
    const double natural =
        std::accumulate(pieces.begin(), pieces.end(), 0.0, [](double sum, const Piece& p) { return sum + p.width; });
    if (natural > room) {
        // The last piece is served first; each other keeps at least an ellipsis.
        const double ellipsis = std::ceil(metrics.horizontalAdvance(QStringLiteral("…")));
        Piece& last = pieces.back();
        // Takes its natural width if the others can still have an ellipsis each. With 200 of room,
        // an ellipsis of 10 and two others, it may use up to 180, so a last piece of 120 stays
        // whole and leaves 80.
        last.width = std::min(last.width, std::max(room - (count - 1) * ellipsis, ellipsis));
        double left = std::max(room - last.width, 0.0);
        std::vector<std::size_t> others(pieces.size() - 1);
        std::iota(others.begin(), others.end(), 0);
        // Sorts indexes, not pieces, so the drawing order is kept. Going from narrow to wide lets
        // each piece pass on what it does not need.
        std::sort(others.begin(), others.end(),
                  [&](std::size_t a, std::size_t b) { return pieces[a].width < pieces[b].width; });
        for (std::size_t served = 0; served < others.size(); ++served) {
            Piece& piece = pieces[others[served]];
            // Each piece may take an equal share of what is left. With 80 for pieces of 30 and
            // 100, the first is offered 40 and takes 30, and the second gets the remaining 50.
            piece.width = std::min(piece.width, left / static_cast<double>(others.size() - served));
            left -= piece.width;
        }
    }
    double x = 0;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        if (index > 0) x += kSpacing + chevronSide() + kSpacing;
        pieces[index].x = x;
        // Half a unit of slack keeps rounding from cutting a piece that just fits.
        const double room = pieces[index].width + 0.5;
        pieces[index].text = index + 1 == pieces.size() ? TextFit::line(pieces[index].text, metrics, room, TextCut::middle, this)
                                                        : TextFit::line(pieces[index].text, metrics, room, TextCut::tail, this);
        // Advances by the allotted width, not by that of the cut text, which can be a little
        // narrower.
        x += pieces[index].width;
    }
    return pieces;
}

QStringList InlinePathName::shownTexts() const {
    const std::vector<Piece> pieces = layoutPieces(width());
    if (pieces.empty()) {
        return {TextFit::line(QString::fromStdString(title_), font(), width() + 0.5, TextCut::head, this)};
    }
    QStringList texts;
    for (const Piece& piece : pieces) texts << piece.text;
    return texts;
}

QSize InlinePathName::sizeHint() const {
    const QFontMetricsF metrics(font());
    const std::vector<Piece> pieces = layoutPieces(1e9);
    // The right edge of the last piece is the width of the whole row.
    const double width = pieces.empty() ? std::ceil(metrics.horizontalAdvance(QString::fromStdString(title_)))
                                        : pieces.back().x + pieces.back().width;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(metrics.height()))};
}

QSize InlinePathName::minimumSizeHint() const {
    // No minimum width: the texts are cut instead, so a parent layout may squeeze the name freely.
    return {0, sizeHint().height()};
}

QString InlinePathName::accessibleLabel() const {
    std::vector<std::string> pieces = components(title_);
    if (pieces.empty()) return QString::fromStdString(title_);
    return QString::fromStdString(formatConjunctionList(pieces));
}

void InlinePathName::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    const QColor label = qcolor(tokens::inkLabel, environment);
    const std::vector<Piece> pieces = layoutPieces(width());
    const QRectF line(0, 0, width(), height());
    if (pieces.empty()) {
        painter.setPen(label);
        // Takes the text from shownTexts, so what is drawn and what that method reports are cut
        // alike.
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownTexts().value(0));
        return;
    }
    const QColor body = qcolor(tokens::inkBody, environment);
    const QColor muted = qcolor(tokens::inkMuted, environment);
    const double side = chevronSide();
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        const Piece& piece = pieces[index];
        if (index > 0) {
            // The box ends one gap before its piece, which by the spacing in layoutPieces also
            // puts it one gap after the piece before.
            const QRectF box(piece.x - kSpacing - side, (height() - side) / 2, side, side);
            SymbolImage::paint(painter, box, "chevron.right", muted);
        }
        painter.setPen(index + 1 == pieces.size() ? label : body);
        // One unit wider than the piece, to hold the half unit that the cut text may run over its
        // width.
        painter.drawText(QRectF(piece.x, 0, piece.width + 1, height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, piece.text);
    }
}

}  // namespace vantry

#include "overview/views/WidgetSentenceText.h"

#include "ui/views/KitColor.h"
#include "ui/views/SymbolImage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

// One stretch of a line: a word piece of one segment, a space, a line break or a picture.
struct Atom {
    enum class Kind { text, space, newline, picture };
    Kind kind;
    QString text;
    std::size_t segment;
    qreal width;
};

std::vector<Atom> atomsOf(const std::vector<WidgetSentenceText::Segment>& segments, const QFontMetricsF& metrics,
                          double edge) {
    std::vector<Atom> atoms;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto& segment = segments[i];
        if (segment.picture || segment.symbol) {
            atoms.push_back({Atom::Kind::picture, {}, i, edge});
            continue;
        }
        const QString text = QString::fromStdString(segment.text.text);
        QString chunk;
        auto flush = [&] {
            if (chunk.isEmpty()) return;
            atoms.push_back({Atom::Kind::text, chunk, i, metrics.horizontalAdvance(chunk)});
            chunk.clear();
        };
        for (const QChar c : text) {
            if (c == QLatin1Char('\n')) {
                flush();
                atoms.push_back({Atom::Kind::newline, {}, i, 0});
            } else if (c.isSpace()) {
                flush();
                atoms.push_back({Atom::Kind::space, QString(c), i, metrics.horizontalAdvance(c)});
            } else {
                chunk += c;
            }
        }
        flush();
    }
    return atoms;
}

}  // namespace

WidgetSentenceText::WidgetSentenceText(std::vector<Segment> segments, const QFont& font, double edge, QWidget* parent)
    : WidgetPart(true, parent), segments_(std::move(segments)), font_(font), edge_(edge) {}

const WidgetSentenceText::Layout& WidgetSentenceText::laidOut(qreal width) const {
    if (width == layout_.width) return layout_;
    ++layouts_;
    Layout layout;
    layout.width = width;
    const QFontMetricsF metrics(font_);
    const std::vector<Atom> atoms = atomsOf(segments_, metrics, edge_);
    const qreal ascent = std::max(metrics.ascent(), edge_ * 0.8);
    const qreal descent = std::max(metrics.descent(), edge_ * 0.2);
    const qreal lineHeight = ascent + descent + metrics.leading();

    qreal x = 0;
    qreal baseline = ascent;
    bool lineHasContent = false;
    std::vector<Placed> pendingSpaces;
    auto newLine = [&] {
        x = 0;
        baseline += lineHeight + kLineSpacing;
        lineHasContent = false;
        pendingSpaces.clear();
    };
    auto place = [&](const Atom& atom, const QString& text, qreal advance) {
        for (Placed& space : pendingSpaces) layout.placed.push_back(space);
        pendingSpaces.clear();
        if (atom.kind == Atom::Kind::picture) {
            layout.placed.push_back({QPointF(x, baseline - edge_ * 0.8), {}, {}, atom.segment, true});
        } else {
            layout.placed.push_back({QPointF(x, baseline), text, {}, atom.segment, false});
        }
        x += advance;
        lineHasContent = true;
    };

    for (std::size_t i = 0; i < atoms.size();) {
        const Atom& atom = atoms[i];
        if (atom.kind == Atom::Kind::newline) {
            newLine();
            ++i;
            continue;
        }
        if (atom.kind == Atom::Kind::space) {
            // Spaces at the start of a wrapped line are dropped; others wait for the next word.
            if (lineHasContent) {
                pendingSpaces.push_back({QPointF(x, baseline), atom.text, {}, atom.segment, false});
                x += atom.width;
            }
            ++i;
            continue;
        }
        // A word: the text pieces that follow one another without a space, or one picture.
        std::size_t end = i + 1;
        qreal wordWidth = atom.width;
        if (atom.kind == Atom::Kind::text) {
            while (end < atoms.size() && atoms[end].kind == Atom::Kind::text) wordWidth += atoms[end++].width;
        }
        if (lineHasContent && x + wordWidth > width) {
            newLine();
        }
        for (std::size_t j = i; j < end; ++j) {
            const Atom& piece = atoms[j];
            if (piece.kind != Atom::Kind::text || x + piece.width <= width) {
                place(piece, piece.text, piece.width);
                continue;
            }
            // A word longer than the line is broken where it stops fitting.
            QString rest = piece.text;
            while (!rest.isEmpty()) {
                int fits = 0;
                qreal advance = 0;
                for (int n = 1; n <= rest.size(); ++n) {
                    const qreal next = metrics.horizontalAdvance(rest.left(n));
                    if (x + next > width && (n > 1 || lineHasContent)) break;
                    fits = n;
                    advance = next;
                }
                if (fits == 0) {
                    newLine();
                    continue;
                }
                place(piece, rest.left(fits), advance);
                rest = rest.mid(fits);
                if (!rest.isEmpty()) newLine();
            }
        }
        i = end;
    }
    // The lines' baselines.
    qreal line = ascent;
    while (line <= baseline + 0.5) {
        layout.baselines.push_back(line);
        line += lineHeight + kLineSpacing;
    }
    qreal widest = 0;
    for (const Placed& placed : layout.placed) {
        const qreal right = placed.picture ? placed.at.x() + edge_ : placed.at.x() + metrics.horizontalAdvance(placed.text);
        widest = std::max(widest, right);
    }
    layout.size = QSizeF(std::min(widest, std::max<qreal>(width, 0)), baseline + descent);
    // Each stretch is shaped once here and drawn from then on.
    for (Placed& placed : layout.placed) {
        if (placed.picture) continue;
        placed.prepared = QStaticText(placed.text);
        placed.prepared.setTextFormat(Qt::PlainText);
        placed.prepared.setPerformanceHint(QStaticText::AggressiveCaching);
        placed.prepared.prepare(QTransform(), font_);
    }
    layout_ = std::move(layout);
    return layout_;
}

std::vector<QRectF> WidgetSentenceText::pictureRects() const {
    std::vector<QRectF> rects;
    for (const Placed& placed : laidOut(width()).placed) {
        if (placed.picture) rects.emplace_back(placed.at, QSizeF(edge_, edge_));
    }
    return rects;
}

std::vector<qreal> WidgetSentenceText::baselines() const {
    return laidOut(width()).baselines;
}

QSizeF WidgetSentenceText::sizeFor(qreal width) const {
    // It takes the width offered and the height its lines need.
    return {width, laidOut(width).size.height()};
}

void WidgetSentenceText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    painter.setFont(font_);
    const ViewEnvironment env = environment();
    const QColor ink = color(WidgetInk::ink());
    const QColor accent = color(WidgetInk::accent());
    const qreal ratio = devicePixelRatioF();
    const qreal ascent = QFontMetricsF(font_).ascent();
    for (const Placed& placed : laidOut(width()).placed) {
        const Segment& segment = segments_[placed.segment];
        if (!placed.picture) {
            painter.setPen(segment.text.foreground ? qcolor(*segment.text.foreground, env) : ink);
            painter.drawStaticText(placed.at - QPointF(0, ascent), placed.prepared);
            continue;
        }
        const QRectF square(placed.at, QSizeF(edge_, edge_));
        if (segment.symbol) {
            SymbolImage::paint(painter, square, *segment.symbol, accent);
        } else if (segment.picture) {
            const int side = static_cast<int>(std::ceil(edge_ * ratio));
            const QPixmap pixmap = segment.picture->pixmap(QSize(side, side));
            painter.drawPixmap(square, pixmap, QRectF(pixmap.rect()));
        }
    }
}

}  // namespace vantry

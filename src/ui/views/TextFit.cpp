#include "ui/views/TextFit.h"

#include "ui/views/MiddleElision.h"
#include "ui/views/Pressables.h"
#include "ui/views/WindowPlacement.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QMutex>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <set>

namespace vantry {

namespace {

struct Record {
    QMutex mutex;
    std::vector<TextMisfit> kept;
    std::size_t faults = 0;
};

Record& record() {
    static Record instance;
    return instance;
}

QString nameOf(const QWidget* widget) {
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) name += '#' + widget->objectName();
    return name;
}

// The widget and the two around it, which tell a developer where to look.
QString placeOf(const QWidget* where) {
    if (!where) return {};
    QString place = nameOf(where);
    int above = 0;
    for (const QWidget* parent = where->parentWidget(); parent && above < 2; parent = parent->parentWidget(), ++above)
        place = nameOf(parent) + QStringLiteral(" > ") + place;
    return place;
}

bool sameEntry(const TextMisfit& a, const TextMisfit& b) {
    return a.kind == b.kind && a.text == b.text && a.where == b.where && a.cut == b.cut &&
           a.roomToSpare == b.roomToSpare && a.widget == b.widget;
}

TextMisfit drawn(TextMisfit::Kind kind, const QString& text, const QString& shown, TextCut cut, const QWidget* where,
                 bool roomToSpare) {
    TextMisfit misfit;
    misfit.kind = kind;
    misfit.text = text;
    misfit.shown = shown;
    misfit.cut = cut;
    misfit.where = placeOf(where);
    misfit.widget = const_cast<QWidget*>(where);
    misfit.drawnByWidget = where != nullptr;
    misfit.roomToSpare = roomToSpare;
    return misfit;
}

void remember(TextMisfit misfit) {
    Record& r = record();
    const QMutexLocker lock(&r.mutex);
    // A view repaints often: the same text in the same place counts once.
    // Entries of widgets that are gone make room first.
    std::erase_if(r.kept, [](const TextMisfit& m) { return m.drawnByWidget && !m.widget; });
    if (std::any_of(r.kept.begin(), r.kept.end(), [&](const TextMisfit& m) { return sameEntry(m, misfit); })) return;
    if (misfit.isFault()) ++r.faults;
    if (r.kept.size() < TextFit::kKept) r.kept.push_back(std::move(misfit));
}

// `where` drew `text` whole: what it recorded of that text before (laid out
// at a passing size) no longer shows.
void forget(const QString& text, const QWidget* where, TextMisfit::Kind kind) {
    if (!where) return;
    Record& r = record();
    const QMutexLocker lock(&r.mutex);
    std::erase_if(r.kept, [&](const TextMisfit& m) { return m.widget == where && m.kind == kind && m.text == text; });
}

// Lays `text` out in lines of `width`, breaking at word boundaries and inside
// a word only when it is longer than a line.
struct Laid {
    QStringList lines;
    // Where each line starts in the text.
    std::vector<qsizetype> starts;
    QString text;
    qreal height = 0;

    QString rest(qsizetype from) const {
        return from < static_cast<qsizetype>(starts.size()) ? text.mid(starts[static_cast<std::size_t>(from)]).trimmed()
                                                            : QString();
    }
};

Laid laidOut(const QString& text, const QFontMetricsF& metrics, qreal width, const QFont& font) {
    Laid laid;
    laid.text = text;
    const qreal lineHeight = metrics.height();
    const QStringList paragraphs = text.split('\n');
    qsizetype offset = 0;
    for (const QString& paragraph : paragraphs) {
        const qsizetype begins = offset;
        offset += paragraph.size() + 1;
        if (paragraph.isEmpty()) {
            laid.starts.push_back(begins);
            laid.lines << QString();
            laid.height += lineHeight;
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max<qreal>(width, 1));
            laid.starts.push_back(begins + line.textStart());
            laid.lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
            laid.height += lineHeight;
        }
        layout.endLayout();
    }
    return laid;
}

// A number cut in two reads as another number ("27…" of "271 GB"): a cut at
// the tail that lands inside a figure moves to before the whole figure.
QString withWholeFigures(const QString& text, const QString& shown) {
    const QString ellipsis = QStringLiteral("…");
    if (!shown.endsWith(ellipsis)) return shown;
    QString kept = shown.chopped(ellipsis.size());
    const auto inFigure = [](QChar c) { return c.isDigit() || c == '.' || c == ',' || c == QChar(0x00A0); };
    if (kept.isEmpty() || kept.size() >= text.size() || !text.startsWith(kept)) return shown;
    // Cut inside the digits, or just after them, before the unit ("717 …" of "717 MB").
    while (!kept.isEmpty() && kept.back().isSpace()) kept.chop(1);
    if (kept.isEmpty() || !kept.back().isDigit()) return shown;
    while (!kept.isEmpty() && inFigure(kept.back())) kept.chop(1);
    while (!kept.isEmpty() && kept.back().isSpace()) kept.chop(1);
    return kept + ellipsis;
}


// --- What the widget tree shows cut -------------------------------------

QString textOfWidget(const QWidget* widget) {
    if (const auto* text = dynamic_cast<const FittedText*>(widget)) return text->shownText();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return {};
}

// Where the widget's text lies in its own coordinates: the part of its box
// its text takes (a short text in a wide box leaves the rest free).
QRect textBoxOf(const QWidget* widget) {
    const QRect box = widget->rect();
    Qt::Alignment alignment = Qt::AlignLeft;
    if (const auto* text = dynamic_cast<const FittedText*>(widget)) {
        if (widget->hasHeightForWidth()) return box;
        alignment = text->alignment();
    } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->wordWrap()) return box;
        alignment = label->alignment();
    } else {
        return box;
    }
    const int width = std::min(box.width(), std::max(widget->sizeHint().width(), 0));
    int left = 0;
    if (alignment & Qt::AlignHCenter) left += (box.width() - width) / 2;
    if (alignment & Qt::AlignRight) left += box.width() - width;
    return {left, 0, width, box.height()};
}

int lineHeightOf(const QWidget* widget) {
    if (const auto* text = dynamic_cast<const FittedText*>(widget)) return QFontMetrics(text->drawnFont()).height();
    return widget->fontMetrics().height();
}

bool paints(const QWidget* widget) {
    return widget->isVisible() && !widget->isWindow() && widget->width() > 0 && widget->height() > 0;
}

// The first ancestor of `widget` (up to `root`) that does not show all of
// `box` (root's coordinates), and what all of them together show. Along an
// axis a scroll area scrolls, what lies in its viewport is a scroll away
// from sight: from the viewport up, it is judged as the viewport.
struct Clip {
    QRect shown;
    const QWidget* by = nullptr;
};

Clip clipOf(const QWidget* widget, const QWidget* root, const QRect& box) {
    Clip clip{box, nullptr};
    for (const QWidget* above = widget->parentWidget(); above; above = above->parentWidget()) {
        QRect room(above->mapTo(root, QPoint(0, 0)), above->size());
        if (above == root) room = root->rect();
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(above->parentWidget());
            area && area->viewport() == above) {
            if (area->horizontalScrollBar()->maximum() > area->horizontalScrollBar()->minimum()) {
                clip.shown.setLeft(room.left());
                clip.shown.setRight(room.right());
            }
            if (area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum()) {
                clip.shown.setTop(room.top());
                clip.shown.setBottom(room.bottom());
            }
        }
        // A pixel of rounding is not a cut.
        if (!clip.by && !room.adjusted(-1, -1, 1, 1).contains(clip.shown)) clip.by = above;
        clip.shown = clip.shown.intersected(room);
        if (above == root) break;
    }
    return clip;
}

QString sizeWords(const QRect& r) { return QStringLiteral("%1x%2 px at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()); }

TextMisfit surveyed(TextMisfit::Kind kind, const QWidget* widget, const QString& text, const QString& detail) {
    TextMisfit misfit = drawn(kind, text, text, TextCut::none, widget, false);
    misfit.detail = detail;
    return misfit;
}

// Siblings painted after `widget` that cover a line of its text.
void coveredTexts(const QWidget* widget, const QString& text, std::vector<TextMisfit>& found) {
    const QWidget* parent = widget->parentWidget();
    if (!parent) return;
    const QRect box = textBoxOf(widget).translated(widget->pos());
    const QObjectList& siblings = parent->children();
    for (qsizetype index = siblings.indexOf(const_cast<QWidget*>(widget)) + 1; index < siblings.size(); ++index) {
        auto* sibling = qobject_cast<QWidget*>(siblings[index]);
        if (!sibling || !paints(sibling)) continue;
        // A layer that lets the pointer through only tints what is under it.
        if (sibling->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
        // A badge on a corner leaves the line readable; a sibling across the
        // whole height of a line hides its letters.
        const QRect over = box.intersected(sibling->geometry());
        if (over.width() > 2 && over.height() >= std::min(box.height(), lineHeightOf(widget)) - 1)
            found.push_back(surveyed(TextMisfit::Kind::overlapped, widget, text,
                                     QStringLiteral("%1 (%2x%3 px)").arg(nameOf(sibling)).arg(over.width()).arg(over.height())));
    }
}

// The first text of `widget` or under it, to name a view by what it shows.
QString firstTextUnder(const QWidget* widget) {
    if (const QString own = textOfWidget(widget); !own.isEmpty()) return own;
    for (const QWidget* inner : widget->findChildren<const QWidget*>())
        if (const QString text = textOfWidget(inner); !text.isEmpty() && inner->isVisibleTo(widget)) return text;
    return {};
}

// Where a scroll area keeps the axes it scrolls with no bar shown.
constexpr const char* kScrollsWithoutBar = "vantryScrollsWithoutBar";

// A scroll area with a bar off and its view past the viewport's edge on that
// axis: the rest is out of reach.
void unscrollable(const QWidget* widget, std::vector<TextMisfit>& found) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget);
    if (!area || !area->viewport()) return;
    const QSize room = area->viewport()->size();
    const auto* scroll = qobject_cast<const QScrollArea*>(area);
    const QWidget* view = scroll ? scroll->widget() : nullptr;
    const auto past = [&](Qt::Orientation axis) {
        const bool horizontal = axis == Qt::Horizontal;
        if ((horizontal ? area->horizontalScrollBarPolicy() : area->verticalScrollBarPolicy()) != Qt::ScrollBarAlwaysOff)
            return 0;
        if (Qt::Orientations(area->property(kScrollsWithoutBar).toInt()).testFlag(axis)) return 0;
        if (view) return std::max(0, (horizontal ? view->width() - room.width() : view->height() - room.height()));
        const QScrollBar* bar = horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
        return std::max(0, bar->maximum() - bar->minimum());
    };
    const int wider = past(Qt::Horizontal), taller = past(Qt::Vertical);
    // A pixel of rounding is not a cut.
    if (wider <= 1 && taller <= 1) return;
    const QString text = view ? firstTextUnder(view) : firstTextUnder(area);
    found.push_back(surveyed(TextMisfit::Kind::unscrollable, widget, text.isEmpty() ? nameOf(widget) : text,
                             QStringLiteral("its view runs %1 px wider and %2 px taller than its viewport (%3x%4 px) with the bar off")
                                 .arg(wider).arg(taller).arg(room.width()).arg(room.height())));
}

void surveyWidget(const QWidget* widget, const QWidget* root, const std::set<const QWidget*>& controls,
                  std::vector<TextMisfit>& found) {
    const QString text = textOfWidget(widget);
    if (controls.contains(widget)) {
        // A control a person cannot see whole: pushed out of its toolbar, or
        // past its window's edge.
        const QRect box(widget->mapTo(root, QPoint(0, 0)), widget->size());
        const Clip clip = clipOf(widget, root, box);
        if (clip.by) {
            const QString what = clip.by == root ? QStringLiteral("its window") : nameOf(clip.by);
            const QString name = text.isEmpty() ? widget->accessibleName() : text;
            found.push_back(surveyed(TextMisfit::Kind::controlOutside, widget, name,
                                     QStringLiteral("%1 (%2 of its %3 show)").arg(what, sizeWords(clip.shown), sizeWords(box))));
        }
    } else if (!text.isEmpty()) {
        const QRect box = textBoxOf(widget).translated(widget->mapTo(root, QPoint(0, 0)));
        const Clip clip = clipOf(widget, root, box);
        // Wholly out of sight is not a cut (a row scrolled away); part of it is.
        if (clip.by && !clip.shown.isEmpty())
            found.push_back(surveyed(TextMisfit::Kind::clipped, widget, text,
                                     QStringLiteral("%1 (%2 of its %3 show)").arg(nameOf(clip.by), sizeWords(clip.shown), sizeWords(box))));
    }
    unscrollable(widget, found);
    if (text.isEmpty()) return;
    // A one-line label shorter than its text: Qt draws it cut at its edge.
    if (const auto* label = qobject_cast<const QLabel*>(widget);
        label && !dynamic_cast<const FittedText*>(widget) && !label->wordWrap() && !label->text().contains('\n')) {
        const int needs = label->sizeHint().width();
        if (needs > label->width() + 1)
            found.push_back(surveyed(TextMisfit::Kind::widerThanBox, widget, text,
                                     QStringLiteral("needs %1 px of width and has %2").arg(needs).arg(label->width())));
    }
    // A wrapped text needs the height its width gives it.
    if (widget->hasHeightForWidth() && widget->heightForWidth(widget->width()) > widget->height() + 1)
        found.push_back(surveyed(TextMisfit::Kind::tallerThanBox, widget, text,
                                 QStringLiteral("needs %1 px of height and has %2").arg(widget->heightForWidth(widget->width())).arg(widget->height())));
    coveredTexts(widget, text, found);
}

void surveyUnder(const QWidget* widget, const QWidget* root, const std::set<const QWidget*>& controls,
                 std::vector<TextMisfit>& found) {
    for (QObject* child : widget->children()) {
        auto* inner = qobject_cast<QWidget*>(child);
        if (!inner || !paints(inner)) continue;
        surveyWidget(inner, root, controls, found);
        surveyUnder(inner, root, controls, found);
    }
}


}  // namespace

QString TextFit::line(const QString& text, const QFontMetricsF& metrics, qreal width, TextCut cut,
                      const QWidget* where, qreal spare) {
    // Half a pixel of rounding is not a cut.
    const qreal whole = metrics.horizontalAdvance(text);
    if (whole <= width + 0.5) {
        forget(text, where, TextMisfit::Kind::elided);
        return text;
    }
    const qreal room = std::max<qreal>(width, 0);
    const QString shown = cut == TextCut::middle ? elidedInTheMiddle(text, metrics, room)
                          : cut == TextCut::head ? metrics.elidedText(text, Qt::ElideLeft, room)
                                                 : withWholeFigures(text, metrics.elidedText(text, Qt::ElideRight, room));
    // A line the ellipsis cannot shorten (one glyph narrower than it) is
    // cut by the painter all the same.
    if (shown != text || metrics.horizontalAdvance(shown) > room + 0.5) {
        const bool roomToSpare = spare > 0 && whole <= room + spare + 0.5;
        remember(drawn(TextMisfit::Kind::elided, text, shown, cut, where, roomToSpare));
    }
    return shown;
}

qreal TextFit::drawLine(QPainter& painter, const QRectF& box, int flags, const QString& text, TextCut cut,
                        const QWidget* where) {
    const QFontMetricsF metrics(painter.font());
    const QString shown = line(text, metrics, box.width(), cut, where);
    painter.drawText(box, flags, shown);
    return metrics.horizontalAdvance(shown);
}

qreal TextFit::wrappedHeight(const QString& text, const QFont& font, qreal width) {
    return laidOut(text, QFontMetricsF(font), width, font).height;
}

int TextFit::wrappedLineCount(const QString& text, const QFont& font, qreal width) {
    return static_cast<int>(laidOut(text, QFontMetricsF(font), width, font).lines.size());
}

void TextFit::drawWrapped(QPainter& painter, const QRectF& box, int flags, const QString& text,
                          const QWidget* where, int maxLines, TextCut cut) {
    const QFont font = painter.font();
    const QFontMetricsF metrics(font);
    const QStringList lines = wrappedLines(text, font, box.width(), maxLines, cut, where);
    const qreal height = metrics.height() * static_cast<qreal>(lines.size());
    if (height > box.height() + 0.5) remember(drawn(TextMisfit::Kind::tallerThanBox, text, text, TextCut::none, where, false));
    else forget(text, where, TextMisfit::Kind::tallerThanBox);
    qreal top = box.top();
    if (flags & Qt::AlignVCenter) top += std::max<qreal>(0, (box.height() - height) / 2);
    if (flags & Qt::AlignBottom) top += std::max<qreal>(0, box.height() - height);
    const int horizontal = flags & Qt::AlignHorizontal_Mask;
    for (const QString& shown : lines) {
        painter.drawText(QRectF(box.left(), top, box.width(), metrics.height()), horizontal | Qt::AlignVCenter, shown);
        top += metrics.height();
    }
}

QStringList TextFit::wrappedLines(const QString& text, const QFont& font, qreal width, int maxLines, TextCut cut,
                                  const QWidget* where) {
    const QFontMetricsF metrics(font);
    const Laid laid = laidOut(text, metrics, width, font);
    if (maxLines <= 0 || laid.lines.size() <= maxLines) return laid.lines;
    QStringList lines = laid.lines.mid(0, maxLines - 1);
    // The rest of the text goes on the last line, cut there.
    lines << line(laid.rest(maxLines - 1), metrics, width, cut, where);
    return lines;
}

qreal TextFit::widest(const std::vector<std::string_view>& texts, const QFont& font) {
    // Letters are not all one width: the sixteen longest stand for the rest.
    constexpr std::size_t kMeasured = 16;
    std::vector<std::string_view> longest = texts;
    const auto cut = longest.begin() + static_cast<std::ptrdiff_t>(std::min(kMeasured, longest.size()));
    std::partial_sort(longest.begin(), cut, longest.end(),
                      [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (auto it = longest.begin(); it != cut; ++it)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(it->data(), static_cast<qsizetype>(it->size()))));
    return widest;
}

std::vector<TextMisfit> TextFit::misfits() {
    Record& r = record();
    const QMutexLocker lock(&r.mutex);
    return r.kept;
}

std::vector<TextMisfit> TextFit::misfitsOnScreen() {
    std::vector<TextMisfit> seen;
    for (TextMisfit& misfit : misfits()) {
        if (misfit.drawnByWidget) {
            const QWidget* widget = misfit.widget.data();
            if (!widget || !widget->isVisible() || !widget->window()->isVisible() || widget->window()->isMinimized())
                continue;
            if (widget->visibleRegion().isEmpty()) continue;
        }
        seen.push_back(std::move(misfit));
    }
    return seen;
}

QString TextMisfit::sentence() const {
    const QString quoted = '"' + (text.size() > 80 ? text.left(77) + QStringLiteral("...") : text) + '"';
    const QString shownQuoted = '"' + (shown.size() > 80 ? shown.left(77) + QStringLiteral("...") : shown) + '"';
    switch (kind) {
    case Kind::elided:
        return roomToSpare ? QStringLiteral("%1 %2 was cut to %3 beside room to show it whole").arg(where, quoted, shownQuoted)
                           : QStringLiteral("%1 %2 was cut to %3 where no cut is declared").arg(where, quoted, shownQuoted);
    case Kind::tallerThanBox:
        return detail.isEmpty() ? QStringLiteral("%1 %2 is taller than its box").arg(where, quoted)
                                : QStringLiteral("%1 %2 %3").arg(where, quoted, detail);
    case Kind::clipped: return QStringLiteral("%1 %2 is clipped by %3").arg(where, quoted, detail);
    case Kind::controlOutside: return QStringLiteral("%1 %2 lies outside %3").arg(where, quoted, detail);
    case Kind::windowOutside: return QStringLiteral("%1 %2 lies past the screen's edge: %3").arg(where, quoted, detail);
    case Kind::overlapped: return QStringLiteral("%1 %2 lies under %3").arg(where, quoted, detail);
    case Kind::widerThanBox: return QStringLiteral("%1 %2 is wider than its box: %3").arg(where, quoted, detail);
    case Kind::unscrollable: return QStringLiteral("%1 %2 cannot be scrolled to: %3").arg(where, quoted, detail);
    }
    return {};
}

std::size_t TextFit::faultCount() {
    Record& r = record();
    const QMutexLocker lock(&r.mutex);
    return r.faults;
}

void TextFit::clearMisfits() {
    Record& r = record();
    const QMutexLocker lock(&r.mutex);
    r.kept.clear();
    r.faults = 0;
}

void TextFit::scrollsWithoutBar(QAbstractScrollArea* area, Qt::Orientations axes) {
    area->setProperty(kScrollsWithoutBar, axes.toInt());
}

std::vector<TextMisfit> TextFit::survey(QWidget* root, bool screenBound) {
    std::vector<TextMisfit> found;
    if (!root || !root->isVisible()) return found;
    std::set<const QWidget*> controls;
    for (const Pressables::Element& element : Pressables::elementsUnder(root))
        if (element.pressable && !element.part && element.widget && element.widget != root) controls.insert(element.widget);
    surveyUnder(root, root, controls, found);
    if (screenBound && root->isWindow()) {
        const QRect frame = root->frameGeometry();
        const QRect area = WindowPlacement::availableAround(frame);
        if (!area.isEmpty() && !area.contains(frame))
            found.push_back(surveyed(TextMisfit::Kind::windowOutside, root, root->windowTitle(),
                                     QStringLiteral("its frame is %1, the screen's free area %2").arg(sizeWords(frame), sizeWords(area))));
    }
    return found;
}

std::vector<TextMisfit> TextFit::faultsUnder(QWidget* root, bool screenBound) {
    std::vector<TextMisfit> faults;
    for (TextMisfit& misfit : misfitsOnScreen()) {
        if (!misfit.isFault()) continue;
        const QWidget* widget = misfit.widget.data();
        if (misfit.drawnByWidget && widget != root && !root->isAncestorOf(widget)) continue;
        faults.push_back(std::move(misfit));
    }
    for (TextMisfit& misfit : survey(root, screenBound)) {
        if (std::none_of(faults.begin(), faults.end(), [&](const TextMisfit& m) { return sameEntry(m, misfit) && m.detail == misfit.detail; }))
            faults.push_back(std::move(misfit));
    }
    return faults;
}

}  // namespace vantry

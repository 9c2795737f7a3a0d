#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <string_view>
#include <vector>

class QAbstractScrollArea;
class QPainter;

namespace vantry {

// Where a line that does not fit may lose its text. `none` is every text
// whose page does not say it is cut: it fits, wraps, or its box is too
// small (a fault the fit check reports). The others are declared where the
// text is drawn.
enum class TextCut { none, tail, middle, head };

// One time a text did not fit its box, as drawn.
struct TextMisfit {
    enum class Kind {
        // One line lost characters.
        elided,
        // Wrapped lines needed more height than the box had.
        tallerThanBox,
        // Part of the text's box lies outside what its ancestors show.
        clipped,
        // A control lies (partly) outside what its window or its container shows.
        controlOutside,
        // A window's frame lies (partly) past its screen's free area.
        windowOutside,
        // Another text or control is painted over the text.
        overlapped,
        // A line wider than its own widget's box, drawn cut by the widget
        // (a plain label too narrow for its text).
        widerThanBox,
        // A view larger than its scroll area's viewport along an axis whose
        // scroll bar is off: what lies past the edge cannot be reached.
        unscrollable,
    };
    Kind kind = Kind::elided;
    QString text;
    // What was drawn instead (the cut line; the text itself when taller).
    QString shown;
    TextCut cut = TextCut::none;
    // The class (and object name, when set) of the widget that drew it.
    QString where;
    // That widget while it lives; null for a text drawn with no widget named.
    QPointer<QWidget> widget;
    // A widget was named: once `widget` is null, the text is gone.
    bool drawnByWidget = false;
    // What covers it, or how much is cut, in words (the tree's kinds only).
    QString detail;
    // The line would have fit in the room its container left empty beside
    // it (a table column cut beside an empty one).
    bool roomToSpare = false;

    // A cut nobody declared, a declared cut with room to spare, or a
    // paragraph cut at its foot.
    bool isFault() const { return kind != Kind::elided || cut == TextCut::none || roomToSpare; }
    // One sentence for a person: where, which text, what is wrong.
    QString sentence() const;
};

// A widget that draws its own text through TextFit (the kit's text): what
// the survey reads of it, as it reads a QLabel's.
class FittedText {
public:
    // The text as drawn.
    virtual QString shownText() const = 0;
    virtual Qt::Alignment alignment() const = 0;
    // The font its lines are drawn in.
    virtual QFont drawnFont() const = 0;

protected:
    ~FittedText() = default;
};

// The one place painted text is laid out: every kit text, button, pill, row
// and cell draws its lines through these, so a line is cut only where it was
// declared to be and every cut is recorded for the fit check and the probe.
class TextFit {
public:
    // The line as drawn in `width`: whole when it fits, else cut as `cut`
    // says. A line that does not fit and may not be cut is cut at its tail
    // (so it never runs under its neighbour) and recorded as a fault.
    // `spare` is the room the container leaves empty beside the line: a cut
    // the line would not need within `width` + `spare` is a fault too.
    static QString line(const QString& text, const QFontMetricsF& metrics, qreal width, TextCut cut,
                        const QWidget* where, qreal spare = 0);
    static QString line(const QString& text, const QFont& font, qreal width, TextCut cut, const QWidget* where,
                        qreal spare = 0) {
        return line(text, QFontMetricsF(font), width, cut, where, spare);
    }

    // Draws one line in `box` with `flags` (alignment), laid out by line().
    // Answers the width drawn.
    static qreal drawLine(QPainter& painter, const QRectF& box, int flags, const QString& text, TextCut cut,
                          const QWidget* where);

    // The height `text` needs when it wraps at word boundaries (anywhere in a
    // word longer than the width) within `width`.
    static qreal wrappedHeight(const QString& text, const QFont& font, qreal width);
    static int wrappedLineCount(const QString& text, const QFont& font, qreal width);

    // Draws `text` wrapped in `box`; records a fault when its lines need
    // more height than the box has. With `maxLines`, only that many lines
    // are drawn, the last one cut as `cut` says when text remains.
    static void drawWrapped(QPainter& painter, const QRectF& box, int flags, const QString& text,
                            const QWidget* where, int maxLines = 0, TextCut cut = TextCut::none);

    // The first `maxLines` wrapped lines of `text` in `width`, the last one
    // cut as `cut` says when text remains (a fault when `cut` is none).
    static QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int maxLines, TextCut cut,
                                    const QWidget* where);

    // About the widest of many one-line texts in `font`, for a column that
    // sizes itself to its cells: the longest few by letters are measured,
    // so thousands of rows cost one pass over their lengths.
    static qreal widest(const std::vector<std::string_view>& texts, const QFont& font);

    // The misfits recorded since the last clear, oldest first; the same text
    // in the same place is kept once. A misfit goes from the record when its
    // widget goes, when its widget draws the same text whole, and when its
    // widget is painted whole again without it. At most kKept are kept, and
    // the count of faults goes on past it.
    static std::vector<TextMisfit> misfits();
    // Those of them a person can see now: drawn by a widget that is shown,
    // in a shown window, and not wholly covered by its ancestors.
    static std::vector<TextMisfit> misfitsOnScreen();

    // What the widget tree under the shown window `root` shows cut now: a
    // text whose box its ancestors clip, a control outside what its window
    // or container shows, a wrapped text shorter than its lines, a text
    // another widget covers, and (with `screenBound`) `root` itself past its
    // screen's free area. A scroll area's viewport clips nothing along an
    // axis it scrolls.
    static std::vector<TextMisfit> survey(QWidget* root, bool screenBound);
    // The faults a person sees under `root` now: the record's, drawn by
    // widgets shown under it, and the survey's; each once.
    static std::vector<TextMisfit> faultsUnder(QWidget* root, bool screenBound);
    static std::size_t faultCount();
    static void clearMisfits();

    // Declares that `area` scrolls along `axes` with its bars hidden, as its
    // page asks (a rail of cards moved by wheel, gesture and arrows): the
    // survey does not count what lies past its viewport there as out of
    // reach. The area must give a way there of its own.
    static void scrollsWithoutBar(QAbstractScrollArea* area, Qt::Orientations axes);

    static constexpr std::size_t kKept = 200;
};

}  // namespace vantry

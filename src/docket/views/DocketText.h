#pragma once

#include "docket/DocketSentences.h"
#include "ui/Color.h"
#include "ui/ViewEnvironment.h"

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The ranges of `text` set heavier: every occurrence of every word (empty
// words skipped), searched literally and case-sensitively from the start,
// each search going on from the end of the last match; absent words, all of
// the text. Overlaps simply join.
std::vector<std::pair<int, int>> docketEmphasisRanges(const QString& text,
                                                      const std::optional<std::vector<std::string>>& words);

// A paragraph set the digest's way: a base font with some ranges in a
// heavier font (and another colour), lines `lineSpacing` apart, wrapping at
// word boundaries, or one line cut at its end.
struct DocketTextSetting {
    QString text;
    QFont font;
    QFont emphasisFont;
    std::vector<std::pair<int, int>> emphasis;
    double lineSpacing = 0;
    bool oneLine = false;

    // Laid out at `width` (at least 1): the height of its lines and the
    // spacing between them.
    double height(double width) const;
    // Its natural width on one line.
    double naturalWidth() const;
    void paint(QPainter& painter, const QRectF& box, const QColor& color,
               const std::optional<QColor>& emphasisColor = std::nullopt) const;
    friend bool operator==(const DocketTextSetting&, const DocketTextSetting&) = default;
};

// One setting laid out at one width, set again only when the setting, the
// width or the emphasis colour changes: a view measures and paints its text
// at every layout and repaint, and shaping it is the dearest part of both.
class DocketLaidOutText {
public:
    double height(const DocketTextSetting& setting, double width);
    void paint(QPainter& painter, const DocketTextSetting& setting, const QRectF& box, const QColor& color,
               const std::optional<QColor>& emphasisColor = std::nullopt);
    // How often the text was laid out.
    int layouts() const { return layouts_; }

private:
    void layOutAgain(const DocketTextSetting& setting, double width, const std::optional<QColor>& emphasisColor);

    std::optional<DocketTextSetting> setting_;
    double width_ = 0;
    std::optional<QColor> emphasisColor_;
    QTextLayout layout_;
    double height_ = 0;
    int layouts_ = 0;
};

// A card's lede and note in the fonts the card sets them in.
DocketTextSetting docketLedeSetting(const DocketSentences& sentences, const ViewEnvironment& environment);
DocketTextSetting docketNoteSetting(const DocketSentences& sentences, const ViewEnvironment& environment);
// The lede is set 16 narrower than the card's text width; neither below 1.
double docketLedeWidth(double textWidth);

// Measures the ledes and notes of a rail's cards at the rail's text width
// and gives the tallest of each: the room every card of the rail reserves so
// their texts and verbs line up. Heights are kept by text (cards with the
// same text share one) and forgotten when the width changes. Laid out with
// QTextLayout in the cards' own fonts and widths; nothing is shown.
class DocketTextProbe {
public:
    DocketTextReservation measure(const std::vector<DocketSentences>& sentences, double width,
                                  const ViewEnvironment& environment);
    std::size_t storedLedes() const { return ledeHeights_.size(); }
    std::size_t storedNotes() const { return noteHeights_.size(); }
    double measuredAt() const { return measuredAt_; }

private:
    std::map<std::string, double> ledeHeights_;
    std::map<std::string, double> noteHeights_;
    double measuredAt_ = 0;
    double textScale_ = 1;
};

// A painted paragraph of a digest view: its setting is made from the
// environment at paint and layout time by `make`, and it is as tall as the
// setting is at its width. Decoration for assistive technology: the card or
// header around it speaks for it.
class DocketParagraph : public QWidget {
    Q_OBJECT
public:
    using Maker = std::function<DocketTextSetting(const ViewEnvironment&)>;
    DocketParagraph(Maker make, Color color, std::optional<Color> emphasisColor = std::nullopt,
                    QWidget* parent = nullptr);

    void setMaker(Maker make);
    void setColors(Color color, std::optional<Color> emphasisColor = std::nullopt);
    DocketTextSetting setting() const;
    QString text() const { return setting().text; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Maker make_;
    Color color_;
    std::optional<Color> emphasisColor_;
};

}  // namespace vantry

#pragma once

#include "overview/WidgetPayloads.h"
#include "overview/views/WidgetBody.h"
#include "overview/views/WidgetSentenceText.h"

#include <functional>

namespace vantry {

class WidgetCornerMark;
class WidgetProposalAction;
class WidgetStateLine;
class WidgetText;

// A card that says one sentence: the header at the top, and at the bottom
// the sentence in large type (29 on a wide card, 19 on a narrow one; one its
// card cannot hold steps down toward 19 until it fits) with
// its marked and emphasised words in full ink and the rest dimmed to 0.34,
// the pictures of its subjects set into the line at each placeholder (30 or
// 22 square; a symbol subject as a glyph in the accent), an optional second
// sentence and, on a wide card only, the action band. Read as the sentence
// with its subjects' names, never one name twice; the band is read inside.
class SentenceBody : public WidgetBody {
    Q_OBJECT
public:
    SentenceBody(SentenceContent content, std::function<void()> action, QWidget* parent = nullptr);

    void setContent(SentenceContent content);

    // The stretches of the sentence as drawn on a card of `wide` width class
    // and `ground`: the styled text cut at the placeholders with each
    // place's pictures between.
    static std::vector<WidgetSentenceText::Segment> segments(const SentenceContent& content, WidgetGround ground,
                                                             bool wide);
    static double pictureEdge(bool wide) { return wide ? 30 : 22; }
    static double fontSize(bool wide) { return wide ? 29 : 19; }

    WidgetStateLine* stateLine() const { return stateLine_; }
    WidgetSentenceText* sentence() const { return sentence_; }
    // The size the sentence is set in now.
    double sentenceSize() const { return sentenceSize_; }
    WidgetText* sub() const { return sub_; }
    WidgetProposalAction* band() const { return band_; }

protected:
    void layOut() override;

private:
    void rebuild();
    // The sentence for the card's ground and width class in `room` of
    // height at `width`, made again only when they change or it no longer fits.
    void settleSentence(double room, double width);
    WidgetSentenceText* sentenceAt(WidgetGround ground, bool wide, double size);

    // The column's gaps: under the header at the least, above the second
    // sentence, above the band.
    static constexpr double kLeastGap = 10;
    static constexpr double kSubGap = 10;
    static constexpr double kBandGap = 16;

    SentenceContent content_;
    std::function<void()> action_;
    WidgetStateLine* stateLine_ = nullptr;
    WidgetCornerMark* mark_ = nullptr;
    WidgetSentenceText* sentence_ = nullptr;
    WidgetText* sub_ = nullptr;
    WidgetProposalAction* band_ = nullptr;
    std::optional<std::pair<WidgetGround, bool>> sentenceFor_;
    double sentenceSize_ = 0;
    std::pair<double, double> offered_{-1, -1};
};

}  // namespace vantry

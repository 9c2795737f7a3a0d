#include "overview/views/SentenceBody.h"

#include "overview/SentenceReading.h"
#include "overview/views/WidgetCornerMark.h"
#include "overview/views/WidgetFont.h"
#include "overview/views/WidgetFootBand.h"
#include "overview/views/WidgetProposalAction.h"
#include "overview/views/WidgetStateLine.h"
#include "overview/views/WidgetText.h"
#include "ui/InlineArtwork.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/InlineArtworkImage.h"

namespace vantry {

namespace {

constexpr double kDim = 0.34;

void appendRuns(std::vector<WidgetSentenceText::Segment>& into, const AttributedText& piece) {
    for (AttributedText::Run& run : piece.runs()) {
        if (!run.text.empty()) into.push_back({std::move(run), std::nullopt, std::nullopt});
    }
}

}  // namespace

std::vector<WidgetSentenceText::Segment> SentenceBody::segments(const SentenceContent& content, WidgetGround ground,
                                                                bool wide) {
    const Color full = ground == WidgetGround::paper ? Color("widget-ink") : Color("widget-ink-body");
    const AttributedText styled = InlineArtwork::inkedText(content.sentence, content.emphasis, full.opacity(kDim), full);
    const std::vector<AttributedText> pieces = InlineArtwork::split(styled, InlineArtwork::kPlaceholder);
    const std::size_t places = pieces.size() - 1;
    const double edge = pictureEdge(wide);

    std::vector<WidgetSentenceText::Segment> out;
    appendRuns(out, pieces[0]);
    for (std::size_t place = 1; place < pieces.size(); ++place) {
        for (std::size_t at : SentenceReading::subjectsAt(place, places, content.subjects.size())) {
            const WidgetArtworkRef& ref = content.subjects[at];
            // A symbol subject (a system job's gear) is drawn as its glyph in the accent.
            if (ref.kind == WidgetArtworkRef::Kind::symbol) {
                out.push_back({{}, std::nullopt, ref.text});
            } else if (auto image = InlineArtwork::image(ref, edge)) {
                out.push_back({{}, std::move(image), std::nullopt});
            }
        }
        appendRuns(out, pieces[place]);
    }
    return out;
}

SentenceBody::SentenceBody(SentenceContent content, std::function<void()> action, QWidget* parent)
    : WidgetBody(true, parent), content_(std::move(content)), action_(std::move(action)) {
    rebuild();
}

void SentenceBody::setContent(SentenceContent content) {
    if (content == content_) return;
    content_ = std::move(content);
    rebuild();
}

void SentenceBody::rebuild() {
    dropMade();
    const SentenceContent& c = content_;
    stateLine_ = add(new WidgetStateLine(c.subject.symbol, QString::fromStdString(c.subject.label), c.subject.mark));
    mark_ = add(new WidgetCornerMark);
    sub_ = c.sub ? add(new WidgetText(QString::fromStdString(*c.sub), WidgetFont::note(), WidgetInk::ink(0.7),
                                      WidgetText::Lines::wrapped, true))
                 : nullptr;
    ChildSwap::retire(sentence_);
    sentenceFor_.reset();
    band_ = footBand(band_, c.foot, action_, this);
    // What is heard: the sentence as read (its marks gone), with the subjects' names at their places.
    setSpoken(QString::fromStdString(SentenceReading::heard(c.sentence, c.subjectNames)), QString());
    layOut();
}

WidgetSentenceText* SentenceBody::sentenceAt(WidgetGround ground, bool wide, double size) {
    const QFont& font = WidgetFont::custom({size, FontWeight::semibold});
    return new WidgetSentenceText(segments(content_, ground, wide), font, pictureEdge(wide), this);
}

void SentenceBody::settleSentence(double room, double width) {
    const WidgetCardLook card = look();
    const std::pair<WidgetGround, bool> kind{card.ground, card.wide()};
    const double wanted = fontSize(kind.second);
    const auto fits = [&](const WidgetSentenceText* text) { return text->sizeFor(width).height() <= room + 0.5; };
    const std::pair<double, double> offered{room, width};
    if (sentence_ && sentenceFor_ == kind && (offered_ == offered || (sentenceSize_ == wanted && fits(sentence_)))) {
        offered_ = offered;
        return;
    }
    // A sentence the card cannot hold at its size steps down, toward the
    // narrow card's size, until it fits: it is never cut off at the foot.
    double size = wanted;
    WidgetSentenceText* text = sentenceAt(kind.first, kind.second, size);
    while (!fits(text) && size - 1 >= fontSize(false)) {
        delete text;
        size -= 1;
        text = sentenceAt(kind.first, kind.second, size);
    }
    ChildSwap::retire(sentence_);
    sentence_ = text;
    sentence_->show();
    sentenceFor_ = kind;
    sentenceSize_ = size;
    offered_ = offered;
}

void SentenceBody::layOut() {
    const QRectF area = inside();
    // The band closes wide cards only.
    const bool banded = band_ && look().wide();
    if (band_) band_->setVisible(banded);
    const double header = layHeader(stateLine_, mark_, area.top(), kDefaultSpacing);
    // What the column holds besides the sentence: the spacer's least, the
    // second sentence and the band (which reaches past the inset).
    double below = kLeastGap;
    if (sub_) below += kSubGap + measure(sub_, area.width()).height();
    if (banded) below += kBandGap + measure(band_, area.width() + 2 * kInset).height() - kInset;
    settleSentence(area.height() - header - below, area.width());
    std::vector<Item> items{room(header), Item::space(kLeastGap), Item::of(sentence_)};
    if (sub_) items.push_back(Item::of(sub_, kSubGap));
    if (banded) items.push_back(Item::edge(band_, kBandGap));
    layColumn(items, area);
}

}  // namespace vantry

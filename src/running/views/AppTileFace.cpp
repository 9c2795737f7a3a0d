/*
 * Builds the child widgets of one tile front in the constructor and hands out pointers to them.
 * The tile's size picks the builder: half goes to buildCompact, anything else to buildFull, which
 * calls readingRow for the readings. The layout's banner flag then varies fonts, insets, sentence
 * and chart in buildFull, and the left margin in buildCompact. No label is updated afterwards, so
 * keep accepts a new tile only when it would draw the same.
 */
#include "running/views/AppTileFace.h"

#include "running/views/AppTileInstrument.h"
#include "running/views/AppTileNano.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/ViewText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

// The banner test comes first because it overrides the size: a double tile in banner form gets
// 13.5, not 14. The return after the switch covers a value outside the enumeration.
FontSpec AppTileFace::nameFont(const AppTileLayout& layout) {
    if (layout.banner) return {13.5, FontWeight::semibold};
    switch (layout.size) {
        case AppTileSize::doubleSize: return {14, FontWeight::semibold};
        case AppTileSize::single: return {13, FontWeight::medium};
        case AppTileSize::half: return {13};
    }
    return {13};
}

int AppTileFace::headerHeight(const AppTileLayout& layout) {
    if (layout.banner) return 32;
    switch (layout.size) {
        case AppTileSize::doubleSize: return 40;
        case AppTileSize::single: return 34;
        case AppTileSize::half: return 0;
    }
    return 0;
}

// buildCompact writes the banner and half values, 36 and 33, out again as its left margin, so a
// change here has to be repeated there.
int AppTileFace::headerInset(const AppTileLayout& layout) {
    if (layout.banner) return 36;
    switch (layout.size) {
        case AppTileSize::doubleSize: return 49;
        case AppTileSize::single: return 43;
        case AppTileSize::half: return 33;
    }
    return 33;
}

// Returns string literals, so the pointer stays valid for the whole run and nobody frees it.
const char* AppTileFace::conditionSymbol(AppCondition::Kind kind) {
    switch (kind) {
        case AppCondition::Kind::forgotten: return "hourglass";
        case AppCondition::Kind::keepingAwake: return "moon.fill";
        case AppCondition::Kind::playing: return "speaker.wave.2.fill";
        case AppCondition::Kind::inUse: return "cursorarrow";
        case AppCondition::Kind::working: return "circle.dotted";
        case AppCondition::Kind::quiet: return "circle";
    }
    return "circle";
}

// The body and the builders read tile_ and layout_, not the parameters; tile has already been
// moved from by then.
AppTileFace::AppTileFace(AppTile tile, AppTileLayout layout, QWidget* parent)
    : QWidget(parent), tile_(std::move(tile)), layout_(layout) {
    if (isCompact()) {
        buildCompact();
    } else {
        buildFull();
    }
}

// A tile field that a builder starts to read must be added here, or keep would leave stale text on
// screen. The condition's kind picks the symbol and needsAttention picks the ink, so both count.
// The layout is not compared.
bool AppTileFace::drawsAlike(const AppTile& a, const AppTile& b) {
    return a.app.name == b.app.name && a.size == b.size && a.condition.kind == b.condition.kind &&
           a.needsAttention() == b.needsAttention() && a.sentence == b.sentence && a.shortSentence == b.shortSentence &&
           a.instrument == b.instrument && a.lead == b.lead && a.second == b.second && a.payoff == b.payoff &&
           a.value == b.value;
}

bool AppTileFace::keep(const AppTile& tile) {
    if (!drawsAlike(tile, tile_)) return false;
    // Stored although no widget changes, so that tile() returns the newest data in the fields
    // drawsAlike skips.
    tile_ = tile;
    return true;
}

void AppTileFace::buildFull() {
    const bool isDouble = tile_.size == AppTileSize::doubleSize;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    header->setMinimumHeight(headerHeight(layout_));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(headerInset(layout_), 0, 0, 0);
    headerColumn->setSpacing(1);
    name_ = new KitText(viewText(tile_.app.name), nameFont(layout_), tokens::inkLabel);
    name_->setCut(TextCut::tail);
    if (isDouble && !layout_.banner) name_->setTracking(-0.112);
    headerColumn->addWidget(name_);

    // A single tile gets no line here; its sentence becomes the instrument's caption further down.
    // The banner test wins over the size, so a double tile in banner form uses the short sentence.
    const std::optional<std::string> sentence =
        layout_.banner ? tile_.shortSentence : (isDouble ? tile_.sentence : std::nullopt);
    if (sentence) {
        const Color ink = tile_.needsAttention() ? Color(tokens::amberText2) : Color(tokens::inkLabel.at(0.45));
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(5);
        if (!layout_.banner) {
            auto* symbol = new SymbolGlyph(conditionSymbol(tile_.condition.kind), 11, ink);
            symbol_ = symbol;
            line->addWidget(symbol, 0, Qt::AlignVCenter);
        }
        sentence_ = new KitText(viewText(*sentence), FontSpec{layout_.banner ? 11.5 : 12.5}, ink);
        // One line on a tile of fixed size: at a large text size it ends in an ellipsis.
        sentence_->setCut(TextCut::tail);
        line->addWidget(sentence_, 1);
        headerColumn->addLayout(line);
    }
    // Holds the texts at the top of a header taller than they are; the stretch added to the column
    // next pushes the lower block to the bottom.
    headerColumn->addStretch(1);
    column->addWidget(header);
    column->addStretch(1);

    auto* lower = new QVBoxLayout;
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(isDouble ? 7 : 6);
    if (layout_.banner) {
        nano_ = new AppTileNano(tile_.instrument);
        lower->addWidget(nano_, 0, Qt::AlignLeft);
    } else if (tile_.instrument.kind != AppInstrument::Kind::none || tile_.size == AppTileSize::single) {
        const std::optional<QString> caption =
            tile_.size == AppTileSize::single && tile_.sentence ? std::optional(viewText(*tile_.sentence)) : std::nullopt;
        instrument_ = new AppTileInstrument(tile_.instrument, caption);
        lower->addWidget(instrument_);
    }
    auto* readings = new QVBoxLayout;
    readings->setContentsMargins(0, 0, 0, 0);
    readings->setSpacing(1);
    // The lead goes in first, so index 0 of values_ and captions_ belongs to it and index 1, if
    // present, to the second reading.
    readings->addWidget(readingRow(tile_.lead, isDouble));
    if (isDouble && tile_.second) readings->addWidget(readingRow(*tile_.second, true));
    lower->addLayout(readings);
    if (isDouble && !layout_.banner && tile_.payoff) {
        payoff_ = new KitText(viewText(tile_.payoff->onFace), FontSpec{12, FontWeight::medium}, tokens::amberText2);
        payoff_->setContentsMargins(0, 1, 0, 0);
        payoff_->setCut(TextCut::tail);
        lower->addWidget(payoff_);
    }
    // The widgets in lower have no parent until this call; attaching the layout to the column
    // makes them children of the face, which then owns them.
    column->addLayout(lower);
}

// Appends to values_ and captions_ together, so one index gives a reading's value and its caption.
// The returned row has no parent until a layout takes it over.
QWidget* AppTileFace::readingRow(const AppTileReading& reading, bool sideBySide) {
    auto* row = new QWidget;
    const FontSpec valueFont = reading.isJudgement ? FontSpec{13, FontWeight::medium}
                                                   : FontSpec{13, FontWeight::regular, FontDesign::monospaced}.monospacedDigits();
    auto* value = new KitText(viewText(reading.value), valueFont, tokens::inkLabel);
    auto* caption = new KitText(viewText(reading.caption), FontSpec{11}, tokens::inkMuted);
    // A figure shrinks to fit before anything is cut (and a cut never splits
    // it); words and the caption beside them end in an ellipsis.
    value->setMinimumScale(0.6);
    value->setCut(TextCut::tail);
    // Only the stacked caption of a banner wraps; every other one is one line.
    caption->setCut(TextCut::tail);
    values_ << value;
    captions_ << caption;
    if (sideBySide) {
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        // Measured values share a 58-point column so their captions line up.
        if (!reading.isJudgement) value->setMinimumWidth(58);
        line->addWidget(value, 0, Qt::AlignBaseline);
        line->addWidget(caption, 1, Qt::AlignBaseline);
    } else {
        auto* stack = new QVBoxLayout(row);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        stack->addWidget(value);
        if (layout_.banner) caption->setWraps(true);
        stack->addWidget(caption);
    }
    return row;
}

// Leaves sentence_, symbol_, payoff_ and instrument_ null and captions_ empty; tile_.value is the
// lone entry in values_.
void AppTileFace::buildCompact() {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(layout_.banner ? 36 : 33, 0, 0, 0);
    line->setSpacing(11);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    name_ = new KitText(viewText(tile_.app.name), FontSpec{13}, tokens::inkLabel);
    name_->setCut(TextCut::tail);
    texts->addWidget(name_);
    auto* value = new KitText(viewText(tile_.value), FontSpec{11.5}.monospacedDigits(), tokens::inkLabel.at(0.5));
    // Under a name on a small tile: a figure shrinks, words end in an ellipsis.
    value->setMinimumScale(0.7);
    value->setCut(TextCut::tail);
    values_ << value;
    texts->addWidget(value);
    line->addLayout(texts, 1);
    nano_ = new AppTileNano(tile_.instrument);
    line->addWidget(nano_, 0, Qt::AlignVCenter);
}

}  // namespace vantry

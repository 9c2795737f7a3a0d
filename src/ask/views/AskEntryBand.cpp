/*
 * Stacks a question field over a row of suggestion chips and keeps both in step with the shared
 * AskState. Typing writes the composer text into the state, and the state's signals write text,
 * focus requests and suggestions back into the widgets. Return and a chip click both end in ask().
 * A change of suggestions refills the whole row, and both that and a new collapse value go through
 * applyCollapse(), which works out the row's visibility, height and opacity afresh.
 */
#include "ask/views/AskEntryBand.h"
#include "ui/views/GraphicsEffects.h"

#include "ask/services/AskServicing.h"
#include "ask/services/AskEngineDriving.h"
#include "ask/services/AskState.h"
#include "ask/views/AskEvidenceTile.h"
#include "ask/views/AskField.h"
#include "model/services/AppServices.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vantry {

AskSuggestionChip::AskSuggestionChip(const AskSuggestion& suggestion, QWidget* parent)
    : VantryButton(VantryButtonStyle{.radius = 999}, parent), suggestion_(suggestion) {
    // sizeHint() measures text() and paintLabel() draws it, so the question has to become the
    // button's text.
    setText(QString::fromStdString(suggestion.question));
    setFixedHeight(static_cast<int>(AskEntryBand::kRowHeight));
}

bool AskSuggestionChip::event(QEvent* event) {
    // The width hint depends on the caption font of the current environment, so the layout must
    // ask again when that may have changed.
    if (changesMeasure(event)) updateGeometry();
    return VantryButton::event(event);
}

QSize AskSuggestionChip::sizeHint() const {
    const QFontMetricsF metrics(kitFont(TextStyle::caption, KitEnvironment::of(this)));
    // The 24 is the 12 that paintLabel() leaves free on either side. Rounding up keeps a
    // fractional width from being cut: text 100.3 wide gives 125.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 24)),
            static_cast<int>(AskEntryBand::kRowHeight)};
}

void AskSuggestionChip::paintLabel(QPainter& painter, const QRectF& rect) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    painter.fillPath(ContinuousShape::capsule(rect), toQColor(environment.color(tokens::surfaceCard)));
    // Half the height is a capsule's corner radius, 12 for a chip 24 high, so the hairline follows
    // the fill.
    painter.strokePath(ContinuousShape::insetRoundedRect(rect, rect.height() / 2, 1), QPen(qcolor(Color("hairline"), environment), 1));
    painter.setFont(kitFont(TextStyle::caption, environment));
    painter.setPen(toQColor(environment.color(tokens::inkBody)));
    painter.drawText(rect.adjusted(12, 0, -12, 0), Qt::AlignCenter | Qt::TextSingleLine, text());
}

// chipLine_ is built on chips_, so chips_ has to stay declared before it in the class.
AskEntryBand::AskEntryBand(AskState& state, QWidget* parent)
    : QWidget(parent),
      state_(state),
      field_(new AskField(tr("Ask about this computer"), false, this)),
      chips_(new QWidget(this)),
      chipLine_(new QHBoxLayout(chips_)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The gap above the chips is part of the row's own height (see applyCollapse()), so that it
    // folds and vanishes with the row.
    column->setSpacing(0);
    column->addWidget(field_);
    column->addWidget(chips_);
    chipLine_->setContentsMargins(0, 0, 0, 0);
    chipLine_->setSpacing(8);

    // Text and focus token are copied in before any signal is connected. The first token is only
    // remembered, so building the band does not take the focus.
    field_->setText(QString::fromStdString(state_.composer()));
    field_->setFocusToken(state_.focusRequest());
    // textEdited reports the user's edits and not setText(), so text that arrives from the state
    // is not written back to it.
    connect(field_, &AskField::textEdited, this, [this](const QString& text) { state_.setComposer(text.toStdString()); });
    field_->setOnFocus([this] { warmUp(); });
    field_->setSubmit([this](const QString& question) { ask(question); });
    connect(&state_, &AskState::composerChanged, this,
            [this] { field_->setText(QString::fromStdString(state_.composer())); });
    connect(&state_, &AskState::focusRequestChanged, this, [this] { field_->setFocusToken(state_.focusRequest()); });
    connect(&state_, &AskState::suggestionsChanged, this, &AskEntryBand::rebuildChips);
    rebuildChips();
}

std::vector<AskSuggestionChip*> AskEntryBand::chipButtons() const {
    std::vector<AskSuggestionChip*> found;
    for (int index = 0; index < chipLine_->count(); ++index) {
        // The trailing stretch is a layout item without a widget; the cast yields null for it and
        // it is skipped.
        if (auto* chip = qobject_cast<AskSuggestionChip*>(chipLine_->itemAt(index)->widget())) found.push_back(chip);
    }
    return found;
}

void AskEntryBand::warmUp() {
    AskServicing* ask = KitEnvironment::of(this).services ? KitEnvironment::of(this).services->ask : nullptr;
    // Focusing the field does no more than focus it until the model is ready.
    if (!ask || state_.availability() != AskAvailability::ready) return;
    // A missing engine skips only the prewarming; the suggestions are asked for either way.
    if (AskEngineDriving* engine = ask->makeEngine()) engine->prewarm();
    ask->refreshSuggestions();
}

void AskEntryBand::ask(const QString& question) {
    const AppServices* services = KitEnvironment::of(this).services;
    if (services && services->ask) services->ask->ask(question.toStdString());
}

void AskEntryBand::rebuildChips() {
    // The row is filled from scratch, trailing stretch included, so the old content has to go
    // first or it would appear twice.
    ChildSwap::clear(chipLine_);
    for (const AskSuggestion& suggestion : state_.suggestions()) {
        auto* chip = new AskSuggestionChip(suggestion, chips_);
        // The handler keeps its own copy of the question, since `suggestion` refers to an element
        // of the list being walked and the click comes long after the loop.
        const std::string question = suggestion.question;
        connect(chip, &QAbstractButton::clicked, this, [this, question] { ask(QString::fromStdString(question)); });
        chipLine_->addWidget(chip);
    }
    chipLine_->addStretch(1);
    // The list may have turned empty or stopped being so, which changes the row's visibility and
    // height even at the same collapse.
    applyCollapse();
}

void AskEntryBand::setCollapse(double collapse) {
    collapse_ = collapse;
    applyCollapse();
}

void AskEntryBand::applyCollapse() {
    // No row, and none of its space, without suggestions.
    const bool shown = !state_.suggestions().empty();
    chips_->setVisible(shown);
    const double open = 1 - collapse_;
    // At a collapse of 0.25 the chips get 18 and the gap 9, so the row is 27 high. At 0 it is the
    // full 36, and at 1 both parts are 0.
    const int height = shown ? static_cast<int>(std::round(open * kRowHeight)) : 0;
    const int gap = shown ? static_cast<int>(std::round(open * kRowGap)) : 0;
    chips_->setFixedHeight(height + gap);
    chipLine_->setContentsMargins(0, gap, 0, 0);
    chipLine_->setAlignment(Qt::AlignTop);
    // The fade outruns the folding: the opacity reaches 0 at a collapse of 0.625, when the row is
    // still 14 high (9 and 5). The lower bound keeps it from going negative after that.
    GraphicsEffects::setOpacity(chips_, std::max(0.0, 1 - 1.6 * collapse_));
    // The attribute holds for the children of chips_ as well, so it covers every chip.
    chips_->setAttribute(Qt::WA_TransparentForMouseEvents, collapse_ >= 1);
    updateGeometry();
}

}  // namespace vantry

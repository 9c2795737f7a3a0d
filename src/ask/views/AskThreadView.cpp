#include "ask/views/AskThreadView.h"

#include "ask/services/AskEngineDriving.h"
#include "ask/services/AskServicing.h"
#include "ask/services/AskState.h"
#include "ask/views/AskAnswerView.h"
#include "ask/views/AskField.h"
#include "ask/views/AskQuestionBubble.h"
#include "model/services/AppServices.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/PageChrome.h"
#include "ui/views/Shimmer.h"
#include "ui/views/ShimmerText.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/VantryButton.h"
#include "ui/views/WrappedText.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <set>

namespace vantry {

namespace {

// The hairline over the composer.
class ThreadHairline : public QWidget {
public:
    ThreadHairline() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), qcolor(Color("hairline"), KitEnvironment::of(this)));
    }
};

AskServicing* askService(const QWidget* widget) {
    const AppServices* services = KitEnvironment::of(widget).services;
    return services ? services->ask : nullptr;
}

}  // namespace

AskTurnView::AskTurnView(AskTurn turn, AskState& state, std::function<void(DesktopSection)> navigate, QWidget* parent)
    : QWidget(parent),
      turn_(std::move(turn)),
      state_(state),
      navigate_(std::move(navigate)),
      column_(new QVBoxLayout(this)),
      bubble_(new AskQuestionBubble(QString::fromStdString(turn_.question))),
      readingFade_(new MotionScope(stateMotion(), 1, this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(16);
    column_->addWidget(bubble_);
    connect(&state_, &AskState::readingChanged, this, [this] {
        if (!thinking_ || thinking_->text() == thinkingText(state_)) return;
        thinking_->setText(thinkingText(state_));
        // The line's shimmer is its graphics effect, so the line fades
        // through it; the motion is the turn's own.
        readingFade_->changeWith(0, std::nullopt);
        readingFade_->change(1, KitEnvironment::of(this).reduceMotion);
    });
    connect(readingFade_, &MotionScope::valueChanged, this, [this](double opacity) {
        if (thinking_) thinking_->shimmer().setOpacity(opacity);
    });
    showState();
}

AnimationSpec AskTurnView::stateMotion() {
    return AnimationSpec::spring(0.3, 1.0);
}

QString AskTurnView::thinkingText(const AskState& state) {
    if (const auto line = state.readingLine()) return QString::fromStdString(*line);
    return tr("Just a moment\u2026");
}

void AskTurnView::setTurn(AskTurn turn) {
    if (turn == turn_) return;
    turn_ = std::move(turn);
    showState();
    // The kit's appear motion; the motion belongs to the part, so taking its
    // effect off at the end never ends the animation that got it there.
    const bool reduceMotion = KitEnvironment::of(this).reduceMotion;
    MotionTransition::insert(part_, Transition::fade(),
                             reduceMotion ? std::nullopt : std::optional<AnimationSpec>(stateMotion()));
}


void AskTurnView::showState() {
    ChildSwap::retire(part_);
    thinking_ = nullptr;
    readingFade_->changeWith(1, std::nullopt);
    answer_ = nullptr;
    failure_ = nullptr;
    if (turn_.state.isThinking()) {
        thinking_ = new ShimmerText(thinkingText(state_), tokens::inkMuted, tokens::inkLabel,
                                    styleFont(TextStyle::title2, FontWeight::semibold));
        part_ = new QWidget;
        auto* holder = new QVBoxLayout(part_);
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addWidget(thinking_);
    } else if (const AskAnswer* answer = turn_.state.answer()) {
        answer_ = new AskAnswerView(*answer, navigate_);
        part_ = answer_;
    } else {
        failure_ = wrappedText(QString::fromStdString(*turn_.state.failure()), styleFont(TextStyle::title2), tokens::inkBody);
        part_ = new AskCappedText(failure_, AskAnswerView::kTextWidth);
    }
    column_->addWidget(part_);
}

AskThreadView::AskThreadView(AskState& state, std::function<void(DesktopSection)> navigate, QWidget* parent)
    : QWidget(parent),
      state_(state),
      navigate_(std::move(navigate)),
      scroll_(new ClearScrollArea),
      column_(new QWidget),
      turnsLayout_(new QVBoxLayout(column_)),
      field_(new AskField(tr("Ask about this computer"), true)),
      shortcut_(new QShortcut(QKeySequence::New, this)) {
    // The column, at most 1180 wide and centred, then 24 in from each side.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(24, 0, 24, 0);
    outer->addStretch(0);
    auto* page = new QWidget;
    page->setMaximumWidth(kMaxWidth);
    outer->addWidget(page, 1);
    outer->addStretch(0);
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // The right inset keeps the bubbles clear of the scroll bar.
    turnsLayout_->setContentsMargins(0, 88, 12, 20);
    turnsLayout_->setSpacing(24);
    turnsLayout_->addStretch(1);
    // With no turn yet and no model that can answer, the column says so
    // instead of standing empty.
    unanswerable_ = wrappedText(QString(), styleFont(TextStyle::title3), tokens::inkMuted);
    turnsLayout_->addWidget(unanswerable_);
    scroll_->setWidget(column_);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The newest turn stays in view as turns arrive and answers grow.
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int maximum) { scroll_->verticalScrollBar()->setValue(maximum); });
    stack->addWidget(scroll_, 1);

    auto* composer = new QWidget;
    auto* composerColumn = new QVBoxLayout(composer);
    composerColumn->setContentsMargins(0, 0, 0, 20);
    composerColumn->setSpacing(16);
    composerColumn->addWidget(new ThreadHairline);
    composerColumn->addWidget(field_);
    composerColumn->addWidget(new KitText(tr("Nothing here is saved, and nothing left this computer"),
                                          FontSpec{pixelSize(TextStyle::caption), FontWeight::regular, FontDesign::monospaced},
                                          tokens::inkMuted));
    stack->addWidget(composer);

    field_->setText(QString::fromStdString(state_.composer()));
    connect(field_, &AskField::textEdited, this, [this](const QString& text) { state_.setComposer(text.toStdString()); });
    connect(&state_, &AskState::composerChanged, this,
            [this] { field_->setText(QString::fromStdString(state_.composer())); });
    field_->setOnFocus([this] { fieldFocused(); });
    field_->setSubmit([this](const QString& question) {
        if (AskServicing* ask = askService(this)) ask->ask(question.toStdString());
    });

    connect(shortcut_, &QShortcut::activated, this, &AskThreadView::startNewChat);
    PageChromeSlots toolbar;
    toolbar.actions = [this]() -> QWidget* {
        auto* button = new VantryButton;
        auto* glyph = new SymbolGlyph("square.and.pencil", 15, tokens::inkBody);
        button->setContent(glyph);
        button->setText(tr("New Chat"));
        button->setToolTip(tr("Start a new chat (%1)").arg(QKeySequence(QKeySequence::New).toString(QKeySequence::NativeText)));
        connect(button, &QAbstractButton::clicked, this, &AskThreadView::startNewChat);
        newChat_ = button;
        syncNewChat();
        return button;
    };
    pageChrome(this, std::nullopt, toolbar);

    connect(&state_, &AskState::turnsChanged, this, &AskThreadView::syncTurns);
    connect(&state_, &AskState::availabilityChanged, this, &AskThreadView::syncUnanswerable);
    syncTurns();
}

void AskThreadView::syncUnanswerable() {
    const AskAvailability availability = state_.availability();
    std::string said;
    if (availability != AskAvailability::ready) {
        said = headline(availability, std::nullopt).value_or(kAskUnavailableSentence);
        if (const auto fix = remedy(availability)) said += " " + *fix;
    }
    unanswerable_->setText(QString::fromStdString(said));
    unanswerable_->setVisible(!said.empty() && state_.turns().empty());
}

std::vector<AskTurnView*> AskThreadView::turnViews() const {
    std::vector<AskTurnView*> found;
    for (int index = 0; index < turnsLayout_->count(); ++index) {
        if (auto* view = qobject_cast<AskTurnView*>(turnsLayout_->itemAt(index)->widget())) found.push_back(view);
    }
    return found;
}

void AskThreadView::setMorphing(bool morphing) {
    morphing_ = morphing;
    syncNewChat();
}

bool AskThreadView::newChatActive() const { return !morphing_ && !state_.turns().empty(); }

void AskThreadView::syncNewChat() {
    const bool active = newChatActive();
    if (newChat_) newChat_->setEnabled(active);
    shortcut_->setEnabled(active);
}

void AskThreadView::syncTurns() {
    std::set<std::string> present;
    int position = 1;  // after the stretch that keeps a short thread at the bottom
    for (const AskTurn& turn : state_.turns()) {
        present.insert(turn.id);
        auto found = views_.find(turn.id);
        if (found == views_.end()) {
            auto* view = new AskTurnView(turn, state_, navigate_);
            views_.emplace(turn.id, view);
            turnsLayout_->insertWidget(position, view);
        } else {
            found->second->setTurn(turn);
        }
        ++position;
    }
    for (auto it = views_.begin(); it != views_.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        turnsLayout_->removeWidget(it->second);
        it->second->deleteLater();
        it = views_.erase(it);
    }
    syncNewChat();
    syncUnanswerable();
}

void AskThreadView::fieldFocused() {
    AskServicing* ask = askService(this);
    if (!ask || state_.availability() != AskAvailability::ready) return;
    if (AskEngineDriving* engine = ask->makeEngine()) engine->prewarm();
    ask->refreshSuggestions();
}

void AskThreadView::startNewChat() {
    if (!newChatActive()) return;
    if (AskServicing* ask = askService(this)) ask->newChat();
}

}  // namespace vantry

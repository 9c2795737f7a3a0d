/*
 * Shows the Ask views in a real top-level window and checks what they draw, how they follow
 * AskState and what they ask of the assistant. The views reach the assistant through services set
 * on the window, where RecordingAsk notes the calls and changes no state. A test therefore plays
 * the assistant's part itself by setting turns, readings or availability. It then runs the event
 * loop with settle where layout or focus has to catch up, and reads the widgets. Reduce Motion is
 * on in each hosted window, so changes take their final look at once; the test of the fade
 * overrides it.
 */
#include "AskFixtures.h"

#include "ask/services/AskEngineDriving.h"
#include "ask/services/AskServicing.h"
#include "ask/services/AskState.h"
#include "ask/views/AskAnswerView.h"
#include "ask/views/AskEntryBand.h"
#include "ask/views/AskEvidenceTile.h"
#include "ask/views/AskField.h"
#include "ask/views/AskQuestionBubble.h"
#include "ask/views/AskThreadView.h"
#include "model/services/AppServices.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/views/GraphicsEffects.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/MotionScope.h"
#include "ui/views/Shimmer.h"
#include "ui/views/ShimmerText.h"
#include "ui/views/VantryButton.h"

#include <QAccessible>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vantry {
namespace askViewsTest {
namespace {

using test::reading;

// An engine that only counts its warm-ups; the views call nothing else of it.
class CountingEngine : public AskEngineDriving {
public:
    int prewarms = 0;
    void prewarm() override { ++prewarms; }
    void forgetSessions() override {}
    QCoro::Task<AskEngineResult<AskReplyKind>> sort(std::string, std::vector<AskExchange>) override {
        co_return AskReplyKind::measured;
    }
    QCoro::Task<AskEngineResult<AskReply>> phrase(std::string, std::optional<std::string>) override { co_return AskReply{}; }
    QCoro::Task<AskEngineResult<std::string>> chat(std::string, std::optional<std::string>, std::optional<std::string>,
                                                   std::vector<AskExchange>) override {
        co_return std::string();
    }
    QCoro::Task<AskEngineResult<std::string>> outOfScope(std::string) override { co_return std::string(); }
    QCoro::Task<AskEngineResult<std::string>> capability(std::string) override { co_return std::string(); }
    QCoro::Task<AskEngineResult<std::vector<std::string>>> suggest(std::string) override {
        co_return std::vector<std::string>{};
    }
    QCoro::Task<AskEngineResult<std::optional<AskDeed>>> proposeAction(std::string) override {
        co_return std::optional<AskDeed>{};
    }
};

// What the views asked of the assistant.
class RecordingAsk : public AskServicing {
public:
    std::vector<std::string> asked;
    std::vector<AskAction> performed;
    int newChats = 0;
    int suggestionRefreshes = 0;
    CountingEngine engine;

    // Records and does nothing else: no turn appears and the composer is not emptied. After a
    // submit the field therefore still holds its text, which some tests below build on.
    void ask(const std::string& question) override { asked.push_back(question); }
    void newChat() override { ++newChats; }
    void requestFocus() override {}
    void refreshAvailability() override {}
    void refreshSuggestions() override { ++suggestionRefreshes; }
    // Lends out the same member each time, so its warm-up count adds up over all views and all
    // focus changes of a test. The caller must not delete it.
    AskEngineDriving* makeEngine() override { return &engine; }
    void perform(const AskAction& action) override { performed.push_back(action); }
};

class AskViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        // The services object holds a plain pointer to the recorder. Both are fixture members, so
        // they live as long as any window the test shows.
        services.ask = &recording;
    }

    // A shown top-level window with the services and Reduce Motion set.
    QWidget* host(QWidget* content, QSize size = {900, 600}, bool withServices = true) {
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(content);
        EnvironmentOverrides overrides{.reduceMotion = true};
        if (withServices) overrides.services = &services;
        // Set before the window is shown, so the views already have the services and Reduce Motion
        // when they first appear.
        KitEnvironment::setOverrides(window.get(), overrides);
        window->resize(size);
        window->show();
        // Qt gives keyboard focus to widgets of the active window. Without this the tests that
        // look at the field's focus would depend on the window manager.
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return content;
    }

    // Layout and focus changes can post further events, so several passes are made before a test
    // reads sizes or focus.
    void settle() {
        for (int pass = 0; pass < 5; ++pass) QApplication::processEvents();
    }

    AskState state;
    RecordingAsk recording;
    AppServices services;
    // Declared last and so destroyed first: the views in it refer to the state and the services
    // above.
    std::unique_ptr<QWidget> window;
};

TEST_F(AskViewsTest, TheFieldSubmitsTrimmedTextAndNeverBlank) {
    auto* field = new AskField("Ask", false);
    std::vector<QString> submitted;
    field->setSubmit([&](const QString& text) { submitted.push_back(text); });
    host(field);
    field->setText("  How full is it?  ");
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    // Return on whitespace submits nothing and leaves the text alone. The field does not clear
    // itself in either case; that is left to whoever handles the submit.
    field->setText(" \t ");
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(submitted, std::vector<QString>{"How full is it?"});
    EXPECT_EQ(field->text(), " \t ");
    EXPECT_EQ(field->lineEdit()->accessibleName(), "Ask");
}

TEST_F(AskViewsTest, TheFieldRunsItsFocusActionOnGainingFocusAndFollowsTheToken) {
    auto* other = new QLineEdit;
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    auto* field = new AskField("Ask", false);
    column->addWidget(other);
    column->addWidget(field);
    int focuses = 0;
    field->setOnFocus([&] { ++focuses; });
    // Given before the field is shown, as the starting value. A later token is compared with it,
    // so passing 0 again asks for nothing.
    field->setFocusToken(0);
    host(holder);
    // Puts the focus somewhere else first, so that the field gaining it later is a real change.
    other->setFocus();
    settle();
    EXPECT_FALSE(field->focused());
    // Exactly 0 here and exactly 1 once focused, with no values between, because Reduce Motion is
    // on.
    EXPECT_DOUBLE_EQ(field->focusMix(), 0);
    field->setFocusToken(0);  // no change, no focus
    settle();
    EXPECT_FALSE(field->focused());
    // Any change of the token asks for focus; the jump from 0 to 5 shows that it need not go up by
    // one.
    field->setFocusToken(5);
    settle();
    EXPECT_TRUE(field->focused());
    EXPECT_EQ(focuses, 1);
    EXPECT_DOUBLE_EQ(field->focusMix(), 1);
    field->setFocusToken(6);  // already focused: no second warm-up
    settle();
    EXPECT_EQ(focuses, 1);
    other->setFocus();
    settle();
    EXPECT_FALSE(field->focused());
    EXPECT_DOUBLE_EQ(field->focusMix(), 0);
    // Losing the focus does not run the action, so the count is still the 1 from gaining it.
    EXPECT_EQ(focuses, 1);
}

TEST_F(AskViewsTest, TheBandIsBoundToTheComposerAndAsksThroughTheAssistant) {
    state.setSuggestions({{"suggestion.0", "Why is swap growing?"}, {"suggestion.1", "How full is the disk?"}});
    auto* band = new AskEntryBand(state);
    host(band);
    QTest::keyClicks(band->field()->lineEdit(), "fan");
    // The binding works both ways: typing reaches the state, and setting the state reaches the
    // field. Whitespace passes through untouched, as trimming happens when the text is submitted.
    EXPECT_EQ(state.composer(), "fan");
    state.setComposer("  ");
    EXPECT_EQ(band->field()->text(), "  ");
    EXPECT_TRUE(band->field()->lineEdit()->placeholderText() == "Ask about this computer");

    state.setComposer("something else");
    ASSERT_EQ(band->chipButtons().size(), 2u);
    // The chip asks its own question, whatever the composer holds, and leaves the draft alone: the
    // Return that follows still submits "something else".
    test::click(band->chipButtons()[1]);
    QTest::keyClick(band->field()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(recording.asked, (std::vector<std::string>{"How full is the disk?", "something else"}));
}

TEST_F(AskViewsTest, FocusingTheBandWarmsTheModelOnlyWhileReady) {
    auto* band = new AskEntryBand(state);
    auto* other = new QLineEdit;
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->addWidget(other);
    column->addWidget(band);
    host(holder);
    // Both rows use the same band and recorder, so the numbers are running totals: 0 after the
    // first row and 1 after the second. The suggestion refresh goes with the warm-up, so one
    // number serves for both.
    for (const auto& [availability, prewarms] :
         std::vector<std::pair<AskAvailability, int>>{{AskAvailability::modelLoading, 0}, {AskAvailability::ready, 1}}) {
        state.setAvailability(availability);
        // The action runs on gaining focus, so the field has to lose it between rows; otherwise
        // the second row would change nothing.
        other->setFocus();
        settle();
        state.setFocusRequest(state.focusRequest() + 1);
        settle();
        // The field takes the focus even while the model is loading. What waits for a ready model
        // is the warm-up and the refresh.
        EXPECT_TRUE(band->field()->focused());
        EXPECT_EQ(recording.engine.prewarms, prewarms);
        EXPECT_EQ(recording.suggestionRefreshes, prewarms);
    }
}

TEST_F(AskViewsTest, TheChipRowFoldsAwayWithTheCollapse) {
    state.setSuggestions({{"suggestion.0", "Why is swap growing?"}});
    auto* band = new AskEntryBand(state);
    host(band);
    // Height shrinks evenly, so half a collapse leaves 18 of 36, but the fade runs ahead of it and
    // is already down to 0.2 there. The chips still take clicks at that point and must let them
    // through when fully collapsed.
    struct Row {
        double collapse;
        int height;
        double opacity;
        bool clicks;
    };
    for (const Row& row : {Row{0, 36, 1, true}, Row{0.5, 18, 0.2, true}, Row{1, 0, 0, false}}) {
        band->setCollapse(row.collapse);
        settle();
        EXPECT_EQ(band->chipRow()->height(), row.height) << row.collapse;
        EXPECT_NEAR(GraphicsEffects::opacity(band->chipRow()), row.opacity, 1e-9) << row.collapse;
        EXPECT_EQ(!band->chipRow()->testAttribute(Qt::WA_TransparentForMouseEvents), row.clicks) << row.collapse;
    }
    // With no suggestions the row is hidden even when uncollapsed and must take up no space, so
    // the band is exactly as high as its field.
    state.setSuggestions({});
    band->setCollapse(0);
    settle();
    EXPECT_FALSE(band->chipRow()->isVisible());
    EXPECT_EQ(band->height(), AskField::kHeight);
}

TEST_F(AskViewsTest, ATileOpensOnlyWithAPageAndCutsItsDetailToTwoLines) {
    int opens = 0;
    // Long enough that the detail cannot fit on two lines at the tile's fixed width, which forces
    // the cut that ends in an ellipsis.
    const std::string longDetail(400, 'x');
    auto* routed = new AskEvidenceTile(
        reading("processor.busy", AskDomain::processor, "38", "%", "Across 8 cores and " + std::string(60, 'y') + " " + longDetail,
                AskTone::attention, DesktopSection::appsRunning),
        [&] { ++opens; });
    // This reading names no page, so the tile is disabled and a click must not run the callback,
    // although one was passed in. The count after both clicks is therefore 1.
    auto* unrouted = new AskEvidenceTile(reading("hardware.chip", AskDomain::hardware, "Ryzen"), [&] { ++opens; });
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    // Aligned to the top so that the row does not stretch a tile to its neighbour's height; the
    // height checked below is then the tile's own.
    row->addWidget(routed, 0, Qt::AlignTop);
    row->addWidget(unrouted, 0, Qt::AlignTop);
    host(holder);
    test::click(routed);
    test::click(unrouted);
    EXPECT_EQ(opens, 1);
    EXPECT_FALSE(unrouted->isEnabled());
    EXPECT_EQ(routed->width(), AskEvidenceTile::kWidth);
    EXPECT_GE(routed->height(), routed->sizeHint().height());
    const QStringList lines = routed->detailLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    // The spoken label starts with title, value and unit, then the detail follows. The first 25
    // characters are exactly that opening, up to and including the space after the full stop.
    EXPECT_EQ(routed->accessibleLabel().left(25), "Reading processor, 38 %. ");
}

TEST_F(AskViewsTest, ALinkReadsTitleDotValueAndUnit) {
    EXPECT_EQ(AskReadingLink::label(reading("processor.busy", AskDomain::processor, "38", "%")),
              "Reading processor \u00B7 38 %");
    // Without a unit the label ends at the value, with no trailing space.
    EXPECT_EQ(AskReadingLink::label(reading("hardware.system", AskDomain::hardware, "Debian")),
              "Reading hardware \u00B7 Debian");
    int opens = 0;
    AskReadingLink unrouted(reading("hardware.system", AskDomain::hardware, "Debian"), [&] { ++opens; });
    // A link follows the same rule as a tile: a reading without a page cannot be opened.
    EXPECT_FALSE(unrouted.isEnabled());
}

TEST_F(AskViewsTest, TheBubbleSitsAtTheTrailingEdgeAndGrowsDownwards) {
    AskQuestionBubble shortOne("Disk?");
    // The rectangle is worked out from the width passed in, so the bubble can be measured without
    // a window.
    const QRectF small = shortOne.bubbleRect(600);
    EXPECT_DOUBLE_EQ(small.right(), 600);
    EXPECT_GE(small.height(), AskQuestionBubble::kMinHeight);
    EXPECT_LT(small.width(), 200);
    AskQuestionBubble longOne(QString("Why does ") + QString("everything ").repeated(40) + "feel slow?");
    const QRectF wide = longOne.bubbleRect(600);
    // However long the question, the bubble stops growing sideways at the leading gap and wraps
    // instead, which makes it more than twice the minimum height.
    EXPECT_GE(wide.left(), AskQuestionBubble::kLeadingGap);
    EXPECT_GT(wide.height(), 2 * AskQuestionBubble::kMinHeight);
    EXPECT_EQ(longOne.accessibleLabel(), "You asked: " + longOne.text());
}

// Builds an answer with a fixed summary. Left at their defaults, the action and the sources are
// empty, and the view then has no button and no provenance line.
AskAnswer answerOf(AskAnswerKind kind, std::vector<AskReading> evidence, std::optional<AskAction> action = std::nullopt,
                   std::vector<std::string> sources = {}) {
    AskAnswer answer;
    answer.summary = "Here is what it found.";
    answer.evidence = std::move(evidence);
    answer.action = std::move(action);
    answer.sources = std::move(sources);
    answer.takenAt = std::chrono::system_clock::now();
    answer.kind = kind;
    return answer;
}

// The first two readings lead to a page and the last does not, so one answer covers tiles that
// open and a tile that must stay inert.
std::vector<AskReading> threeReadings() {
    return {reading("storage.free", AskDomain::storage, "120 GB", "", "", AskTone::attention, DesktopSection::disk),
            reading("processor.busy", AskDomain::processor, "38", "%", "", AskTone::neutral, DesktopSection::appsRunning),
            reading("hardware.system", AskDomain::hardware, "Debian GNU/Linux 12 (bookworm)")};
}

TEST_F(AskViewsTest, EvidenceShowsByTheKindOfAnswer) {
    struct Case {
        AskAnswerKind kind;
        std::vector<AskReading> evidence;
        std::size_t tiles, links;
    };
    // The same three readings in each filled row, so the kind alone decides: tiles for an answer,
    // links for a refusal, nothing for small talk even though evidence is present.
    const std::vector<Case> cases{
        {AskAnswerKind::answered, {}, 0, 0},
        {AskAnswerKind::answered, threeReadings(), 3, 0},
        {AskAnswerKind::declined, threeReadings(), 0, 3},
        {AskAnswerKind::conversational, threeReadings(), 0, 0},
    };
    for (const Case& c : cases) {
        // Made on the stack without a window: the children exist once the view is constructed, so
        // they can be counted without showing it.
        AskAnswerView view(answerOf(c.kind, c.evidence), {});
        EXPECT_EQ(view.tiles().size(), c.tiles);
        EXPECT_EQ(view.links().size(), c.links);
        EXPECT_EQ(view.actionButton(), nullptr);
        EXPECT_EQ(view.provenance(), nullptr);
    }
}

TEST_F(AskViewsTest, DeclinedLinksStackWhenTheRowDoesNotFit) {
    auto* view = new AskAnswerView(answerOf(AskAnswerKind::declined, threeReadings()), {});
    // Three links do not fit side by side in 300, so they stack and the second lies lower than the
    // first. At 1200 they share one line and the same y.
    host(view, {300, 400});
    ASSERT_NE(view->linkFlow(), nullptr);
    EXPECT_FALSE(view->linkFlow()->isRow());
    EXPECT_GT(view->links()[1]->y(), view->links()[0]->y());
    window->resize(1200, 400);
    // The flow is laid out again through events after the resize, so its shape must not be read
    // before they have run.
    settle();
    EXPECT_TRUE(view->linkFlow()->isRow());
    EXPECT_EQ(view->links()[1]->y(), view->links()[0]->y());
}

TEST_F(AskViewsTest, TheActionGoesToTheAssistantAndOpeningGoesToThePage) {
    std::vector<DesktopSection> navigations;
    auto* view = new AskAnswerView(answerOf(AskAnswerKind::answered, threeReadings(),
                                            AskAction::propose(AskProposal::clearDisk), {"disk headroom"}),
                                   [&](DesktopSection section) { navigations.push_back(section); });
    host(view, {1200, 500});
    ASSERT_NE(view->actionButton(), nullptr);
    EXPECT_EQ(view->actionButton()->text(), "Review what you can clear");
    // Press and release are sent apart so that the pressed look can be read in between: 0.85 while
    // held and full opacity again after the release.
    QTest::mousePress(view->actionButton(), Qt::LeftButton, {}, view->actionButton()->rect().center());
    EXPECT_DOUBLE_EQ(view->actionButton()->drawnOpacity(), 0.85);
    QTest::mouseRelease(view->actionButton(), Qt::LeftButton, {}, view->actionButton()->rect().center());
    EXPECT_DOUBLE_EQ(view->actionButton()->drawnOpacity(), 1.0);
    EXPECT_EQ(recording.performed, std::vector{AskAction::propose(AskProposal::clearDisk)});
    test::click(view->tiles()[0]);
    // The third reading has no page, so this click adds nothing and the list below holds just the
    // disk page from the first tile.
    test::click(view->tiles()[2]);
    EXPECT_EQ(navigations, std::vector{DesktopSection::disk});
    ASSERT_NE(view->provenance(), nullptr);
    // Compares just the start, up to the dot, because takenAt is the current time and no fixed
    // text could be expected for the rest.
    EXPECT_TRUE(view->provenance()->text().startsWith("Read from disk headroom \u00B7 "));
}

TEST_F(AskViewsTest, WithoutServicesNothingReacts) {
    std::vector<DesktopSection> navigations;
    auto* view = new AskAnswerView(answerOf(AskAnswerKind::answered, threeReadings(), AskAction::enableIntelligence()),
                                   [&](DesktopSection section) { navigations.push_back(section); });
    // Hosted without services. The button has no assistant to call, and the tile does not run its
    // callback either, although one was given; both clicks must simply pass without effect.
    host(view, {1200, 500}, false);
    test::click(view->actionButton());
    test::click(view->tiles()[0]);
    EXPECT_TRUE(recording.performed.empty());
    EXPECT_TRUE(navigations.empty());
}

TEST_F(AskViewsTest, TheThreadFollowsTheTurnsAndOffersNewChatOnlyWithTurns) {
    auto* thread = new AskThreadView(state, {});
    host(thread, {900, 500});
    ASSERT_NE(thread->newChatButton(), nullptr);
    EXPECT_FALSE(thread->newChatButton()->isEnabled());
    EXPECT_FALSE(thread->newChatShortcut()->isEnabled());
    // The shortcut is spelled by Qt for the platform at hand, so the expected text is built the
    // same way instead of naming keys.
    EXPECT_EQ(thread->newChatButton()->toolTip(),
              QString("Start a new chat (%1)").arg(QKeySequence(QKeySequence::New).toString(QKeySequence::NativeText)));
    EXPECT_TRUE(test::findText(thread, "Nothing here is saved, and nothing left this computer"));

    state.appendTurn({"t1", "And the battery?", AskTurnState::thinking()});
    settle();
    ASSERT_EQ(thread->turnViews().size(), 1u);
    AskTurnView* turn = thread->turnViews()[0];
    ASSERT_NE(turn->thinkingLine(), nullptr);
    // Nothing has been read yet, so the line is a general one. Once the state names a domain the
    // text changes in the same call, without a pass of the event loop.
    EXPECT_EQ(turn->thinkingLine()->text(), "Just a moment\u2026");
    state.setReading({AskDomain::power});
    EXPECT_EQ(turn->thinkingLine()->text(), "Reading battery\u2026");
    EXPECT_TRUE(thread->newChatButton()->isEnabled());
    // During the morph the button is off although there is a turn, and it comes back when the
    // morph ends. Turns alone are not enough to enable it.
    thread->setMorphing(true);
    EXPECT_FALSE(thread->newChatButton()->isEnabled());
    thread->setMorphing(false);

    const std::string message = "Something went wrong reading this computer. " + std::string(300, 'x');
    // Ten failed turns, t2 to t11, with a message long enough to wrap, make the thread taller than
    // its window. The scroll bar then has a range, and the thread must have followed the newest
    // turn to its end.
    for (int index = 2; index < 12; ++index) {
        state.appendTurn({"t" + std::to_string(index), "Question " + std::to_string(index), AskTurnState::failed(message)});
    }
    settle();
    QScrollBar* bar = thread->scrollArea()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    AskTurnView* last = thread->turnViews().back();
    ASSERT_NE(last->failureText(), nullptr);
    EXPECT_EQ(last->failureText()->text().toStdString(), message);
    // The message has over 300 characters, most of them in one unbroken run, so it would spread
    // well past the text column if the width were not capped.
    EXPECT_LE(last->failureText()->width(), AskAnswerView::kTextWidth);

    // The turn is found by its id and not by its place, as ten others now follow it. Its view is
    // kept and just the part inside is replaced, so the old thinking line is gone and must not be
    // used again.
    state.replaceTurnState("t1", AskTurnState::answered(answerOf(AskAnswerKind::answered, threeReadings())));
    settle();
    EXPECT_EQ(thread->turnViews()[0], turn);
    ASSERT_NE(turn->answerView(), nullptr);
    EXPECT_EQ(turn->thinkingLine(), nullptr);
    // However long the thread, a tile keeps the height its two detail lines need.
    for (AskEvidenceTile* tile : turn->answerView()->tiles()) EXPECT_GE(tile->height(), tile->sizeHint().height());

    test::click(thread->newChatButton());
    EXPECT_EQ(recording.newChats, 1);
    // The recorder does not clear anything, so the test empties the turns as the assistant would.
    state.setTurns({});
    settle();
    EXPECT_TRUE(thread->turnViews().empty());
    EXPECT_FALSE(thread->newChatButton()->isEnabled());
}

// Where no model can answer, the empty thread says so in the words the
// assistant's own answer would use, and gives the column to the turns.
TEST_F(AskViewsTest, AnEmptyThreadWithNoModelSaysWhyItCannotAnswer) {
    // The same words that the service test expects as the answer to a question on such a device; a
    // change to the sentence has to be made in both.
    const std::string said = "This computer cannot run the on-device model that answers questions. Everything else in "
                             "Vantry works exactly the same.";
    state.setAvailability(AskAvailability::deviceNotEligible);
    auto* thread = new AskThreadView(state, {});
    host(thread, {900, 500});
    KitText* shown = test::findText(thread, QString::fromStdString(said));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());

    state.appendTurn({"t1", "And the battery?", AskTurnState::thinking()});
    settle();
    // The sentence is hidden, not destroyed, so the pointer stays good and the text can come back
    // when the turns are gone.
    EXPECT_FALSE(shown->isVisible());
    state.setTurns({});
    settle();
    EXPECT_TRUE(shown->isVisible());
    // No turns is only half of the condition: with a model that is ready the sentence goes away
    // even though the thread is still empty.
    state.setAvailability(AskAvailability::ready);
    settle();
    EXPECT_FALSE(shown->isVisible());
}

TEST_F(AskViewsTest, ANewStateFadesInUnlessMotionIsReduced) {
    for (const bool reduce : {false, true}) {
        // The thread keeps following this state, so the window that owns the thread is reset at
        // the end of each round, before the state goes out of scope.
        AskState local;
        local.appendTurn({"t1", "Fans?", AskTurnState::thinking()});
        auto* thread = new AskThreadView(local, {});
        host(thread);
        // host always turns Reduce Motion on, so it is set again here for the round, after the
        // window exists and before anything changes.
        KitEnvironment::setOverrides(window.get(), EnvironmentOverrides{.reduceMotion = reduce, .services = &services});
        AskTurnView* turn = thread->turnViews().at(0);
        // The reading line changes with the spring too.
        local.setReading({AskDomain::cooling});
        // No settle between the change and the checks: the aim is to catch the animation at its
        // start. With Reduce Motion the new line is fully opaque at once; without it, it is still
        // fading in.
        EXPECT_EQ(turn->thinkingLine()->shimmer().opacity() == 1, reduce);
        EXPECT_EQ(turn->readingFade().isAnimating(), !reduce);
        local.replaceTurnState("t1", AskTurnState::failed("No."));
        MotionEffect* fade = MotionEffect::find(turn->part());
        if (reduce) {
            // Reduced motion may leave no effect on the part at all or one that draws nothing;
            // either way the failure shows in full straight away.
            EXPECT_TRUE(!fade || !fade->isDrawn());
        } else {
            ASSERT_NE(fade, nullptr);
            EXPECT_TRUE(fade->isDrawn());
            EXPECT_LT(fade->look().opacity, 1);
            EXPECT_EQ(fade->lookAnimation().timing(), AskTurnView::stateMotion());
        }
        window.reset();
    }
}

TEST_F(AskViewsTest, TheThreadsFieldIsFocusedOnAppearingAndAsksThroughTheAssistant) {
    // The field takes the focus as soon as the thread appears. Starting with a loading model shows
    // that this first focus neither warms the engine nor refreshes the suggestions.
    state.setAvailability(AskAvailability::modelLoading);
    auto* thread = new AskThreadView(state, {});
    host(thread);
    settle();
    EXPECT_TRUE(thread->field()->focused());
    EXPECT_EQ(recording.engine.prewarms, 0);
    EXPECT_EQ(recording.suggestionRefreshes, 0);

    QTest::keyClicks(thread->field()->lineEdit(), "   ");
    QTest::keyClick(thread->field()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(recording.asked.empty());
    EXPECT_EQ(state.composer(), "   ");
    // Typed after the three spaces still in the field, which now holds "   fans?"; the question
    // that reaches the assistant has lost them.
    QTest::keyClicks(thread->field()->lineEdit(), "fans?");
    QTest::keyClick(thread->field()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(recording.asked, std::vector<std::string>{"fans?"});

    state.setAvailability(AskAvailability::ready);
    // Warming happens on gaining focus while the model is ready, so the focus is dropped and given
    // back. The count of exactly 1 also shows that becoming ready did not warm the engine by
    // itself.
    thread->field()->lineEdit()->clearFocus();
    settle();
    thread->field()->lineEdit()->setFocus();
    settle();
    EXPECT_EQ(recording.engine.prewarms, 1);
    EXPECT_EQ(recording.suggestionRefreshes, 1);
}

}  // namespace
}  // namespace askViewsTest
}  // namespace vantry

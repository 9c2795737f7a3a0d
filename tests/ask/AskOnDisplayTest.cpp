/*
 * Types questions into a live Ask page and checks what the window shows while a turn's answer
 * fades in or a turn waits on its model. The DISABLED_ tests hold the real steps and an ordinary
 * run skips them; the test of the same name without the prefix hands the full name to
 * runOnRealDisplay. AskPage gives one AskState to both the service and the thread view, so a typed
 * question can come back as a turn on screen. HeldEngine parks its sorting on the Release signal,
 * which lets a test choose when a thinking turn may end.
 */
#include "AskFixtures.h"

#include "ask/AskAvailability.h"
#include "ask/services/AskEngineDriving.h"
#include "ask/services/AskService.h"
#include "ask/services/AskState.h"
#include "ask/views/AskAnswerView.h"
#include "ask/views/AskField.h"
#include "ask/views/AskThreadView.h"
#include "model/services/AppServices.h"
#include "support/OnRealDisplay.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionEffect.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace vantry {
namespace askOnDisplayTest {
namespace {

// Lets a held question go.
class Release : public QObject {
    Q_OBJECT
public:
    void open() { emit opened(); }
signals:
    // The signal carries nothing and is not remembered: an emission reaches the coroutines already
    // waiting on it, so opening before sort() has begun its wait would not let that question go.
    void opened();
};

// An engine whose sorting waits for the release, so a turn keeps thinking;
// everything after it fails as a passed-on error.
class HeldEngine : public AskEngineDriving {
public:
    // Borrowed, not owned. It has to be set before the first sort(), which waits on a signal of
    // this object.
    Release* release = nullptr;
    // Counted on entry, before the wait, so a question sent twice shows up while it is still held.
    int sorts = 0;

    void prewarm() override {}
    void forgetSessions() override {}
    QCoro::Task<AskEngineResult<AskReplyKind>> sort(std::string, std::vector<AskExchange>) override {
        ++sorts;
        // The task stays suspended here while the event loop keeps running, so the window goes on
        // painting and taking keys during the wait.
        co_await qCoro(release, &Release::opened);
        // The wait ends in an error and not in a reply kind, so releasing the question finishes
        // the turn without a made-up answer.
        co_return std::unexpected(AskEngineError::passedOn("released"));
    }
    // The co_return makes this and the methods below coroutines that finish without suspending;
    // only sort() can hold a turn.
    QCoro::Task<AskEngineResult<AskReply>> phrase(std::string, std::optional<std::string>) override {
        co_return std::unexpected(AskEngineError::passedOn("unused"));
    }
    QCoro::Task<AskEngineResult<std::string>> chat(std::string, std::optional<std::string>, std::optional<std::string>,
                                                   std::vector<AskExchange>) override {
        co_return std::unexpected(AskEngineError::passedOn("unused"));
    }
    QCoro::Task<AskEngineResult<std::string>> outOfScope(std::string) override {
        co_return std::unexpected(AskEngineError::passedOn("unused"));
    }
    QCoro::Task<AskEngineResult<std::string>> capability(std::string) override {
        co_return std::unexpected(AskEngineError::passedOn("unused"));
    }
    QCoro::Task<AskEngineResult<std::vector<std::string>>> suggest(std::string) override {
        co_return std::unexpected(AskEngineError::passedOn("unused"));
    }
    QCoro::Task<AskEngineResult<std::optional<AskDeed>>> proposeAction(std::string) override {
        co_return std::unexpected(AskEngineError::passedOn("unused"));
    }
};

// The Ask page in a window of its own on the display, with motion on, the
// real assistant service behind it and the model in `availability`.
class AskPage {
public:
    // The order of steps matters. The parts are complete before they are moved into the service,
    // services.ask is set before setScheme() hands out the address of services, and the
    // environment is in place before the window is first shown. The lambdas keep `this`, so the
    // page has to stay at one address for as long as the service lives.
    explicit AskPage(AskAvailability availability) : availability_(availability) {
        AskServiceParts parts;
        parts.state = &state;
        parts.readingInputs = [] { return test::calmMachine(); };
        parts.currentSection = [] { return DesktopSection::ask; };
        parts.availability = [this] { return availability_; };
        // Without an embedding the retriever scores by keywords alone.
        parts.embedding = [] { return nullptr; };
        // The same engine is handed out on each call, so its count of sorts covers the whole life
        // of the page.
        parts.makeEngine = [this](AskRetriever&) -> std::shared_ptr<AskEngineDriving> { return engine; };
        engine->release = &release;
        service = std::make_unique<AskService>(std::move(parts));
        service->refreshAvailability();
        services.ask = service.get();
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        thread = new AskThreadView(state, {});
        // Adding the view to the window's layout makes the window its parent and owner; `thread`
        // is a plain pointer into that tree and must not be deleted.
        column->addWidget(thread);
        setScheme(ColorScheme::light);
        // The palette's background is painted behind the text, which gives the pixel check a plain
        // ground to compare with.
        window->setAutoFillBackground(true);
        window->resize(900, 640);
        window->show();
        window->activateWindow();
        // GoogleTest's fatal assertions cannot be used in a constructor, so a window that fails to
        // appear is recorded here and the test body still runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Runs while all members still exist: it lets a held question go and spins the event loop for
    // 50 ms, so the coroutine can finish before the service, the state and the window are
    // destroyed.
    ~AskPage() {
        release.open();
        QTest::qWait(50);
    }

    // The scheme as the app applies it: the environment and the window's palette.
    void setScheme(ColorScheme scheme) {
        // All three overrides are given again on each call, so a change of scheme keeps motion on
        // and the services reachable.
        KitEnvironment::setOverrides(window.get(), EnvironmentOverrides{.colorScheme = scheme,
                                                                        .reduceMotion = false,
                                                                        .services = &services});
        // Has to follow the overrides, because the palette is worked out from the environment they
        // have just changed.
        window->setPalette(qtPalette(KitEnvironment::of(window.get())));
    }

    void typeAndReturn(const QString& question) {
        QLineEdit* line = thread->field()->lineEdit();
        line->setFocus();
        QTest::keyClicks(line, question);
        QTest::keyClick(line, Qt::Key_Return);
    }

    // Members are destroyed in reverse order, and this order relies on it: the window with its
    // view goes first, then the services, the service and the engine, and the release and the
    // state go last, after what points to them.
    AskState state;
    Release release;
    std::shared_ptr<HeldEngine> engine = std::make_shared<HeldEngine>();
    std::unique_ptr<AskService> service;
    AppServices services;
    std::unique_ptr<QWidget> window;
    AskThreadView* thread = nullptr;

private:
    AskAvailability availability_;
};

// What happens to the window while a turn's part fades in.
struct MidFade {
    const char* name;
    // Called 80 ms after the fade is first seen, with the page still live.
    std::function<void(AskPage& page)> disturb;
};

// With the model still loading, the turn has its answer view straight after Return and the
// engine's hold plays no part, so the fade can be caught near its start.
TEST(AskOnDisplay, DISABLED_AQuestionsAnswerFadesToItsEndAndStaysShown) {
    test::ensureApp();
    test::failOnPaintWarnings();
    const MidFade cases[] = {
        {"left alone", [](AskPage&) {}},
        {"scheme flipped",
         [](AskPage& page) {
             page.setScheme(ColorScheme::dark);
         }},
        {"iconified and shown",
         [](AskPage& page) {
             page.window->showMinimized();
             // Gives the window system time to act on minimising before the next request asks for
             // the window back.
             QTest::qWait(60);
             page.window->showNormal();
         }},
    };
    for (const MidFade& during : cases) {
        SCOPED_TRACE(during.name);
        // A new page for each case, so the counts of turns start from zero and no earlier fade is
        // left running.
        AskPage page(AskAvailability::modelLoading);
        page.typeAndReturn(QStringLiteral("Why is my disk almost full?"));
        ASSERT_EQ(page.state.turns().size(), 1u);
        EXPECT_EQ(page.state.turns().front().question, "Why is my disk almost full?");
        ASSERT_EQ(page.thread->turnViews().size(), 1u);
        AskTurnView* turn = page.thread->turnViews().front();
        ASSERT_NE(turn->answerView(), nullptr);
        QWidget* part = turn->part();
        MotionEffect* fade = MotionEffect::find(part);
        ASSERT_NE(fade, nullptr);
        EXPECT_TRUE(fade->isAnimating());
        EXPECT_TRUE(fade->isDrawn());
        EXPECT_LT(fade->look().opacity, 1);

        // Lets the fade run a little first, so the disturbance meets an animation under way.
        QTest::qWait(80);
        during.disturb(page);
        // The animation runs to its end on the real clock; its effect comes
        // off after, and the part stays shown with its motion still there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fade->isAnimating(); }, 5000));
        // A default Look is the resting state the fade has to reach exactly, not just come near.
        EXPECT_EQ(fade->look(), MotionEffect::Look{});
        EXPECT_EQ(fade->lookAnimation().state(), QAbstractAnimation::Stopped);
        ASSERT_TRUE(QTest::qWaitFor([&] { return part->graphicsEffect() == nullptr; }, 2000));
        // Extra time in which a late step could still hide the part; the checks after it would
        // catch that.
        QTest::qWait(300);
        EXPECT_EQ(MotionEffect::find(part), fade);
        EXPECT_TRUE(part->isVisible());

        // The answer that stands in for the model says what is in the way
        // and what to do about it, both sentences, in full.
        const std::string headlineText = *headline(AskAvailability::modelLoading, std::nullopt);
        const std::string remedyText = remedy(AskAvailability::modelLoading).value_or("");
        KitText* summary = turn->answerView()->summary();
        EXPECT_EQ(summary->text().toStdString(),
                  remedyText.empty() ? headlineText : headlineText + " " + remedyText);
        EXPECT_TRUE(summary->isVisible());
        // A height below what the wrapped text needs at this width would cut off its last line.
        EXPECT_GE(summary->height(), summary->heightForWidth(summary->width()));

        // And the display shows it: ink inside the summary's rectangle.
        const QRect area(summary->mapTo(page.window.get(), QPoint()), summary->size());
        // Grabs from the screen and does not ask the widget to render itself, so the picture holds
        // what reached the display.
        const QImage shot = page.window->screen()->grabWindow(page.window->winId()).toImage();
        // The ground is taken from the picture, near the top right corner of the summary: with a
        // width of 400 it is column 398 of the area, one row down. That way the light and dark
        // cases need no separate colours.
        const QColor ground = shot.pixelColor(area.topLeft() + QPoint(area.width() - 2, 1));
        int inked = 0;
        // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
        // <= in both loops.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                // Lightness runs from 0 to 255. A gap above 90 counts firm strokes and passes over
                // faint edges, and abs() makes it work for dark text on light as well as light on
                // dark.
                if (std::abs(pixel.lightness() - ground.lightness()) > 90) ++inked;
            }
        }
        // The bar grows with the width: a summary 400 pixels wide needs more than 100 inked
        // pixels. The sample at (40, 485) is only printed and decides nothing.
        EXPECT_GT(inked, area.width() / 4) << "the summary shows no text on the display " << area.x() << "," << area.y() << " " << area.width() << "x" << area.height() << " shot " << shot.width() << "x" << shot.height()  << " ground " << ground.name().toStdString() << " sample " << shot.pixelColor(40, 485).name().toStdString() << " " << shot.pixelColor(40, 485).lightness() << " " << ground.lightness();
    }
}

TEST(AskOnDisplay, AQuestionsAnswerFadesToItsEndAndStaysShown) {
    // The string has to match the suite and test name above letter for letter, so a rename must
    // change both.
    test::runOnRealDisplay("AskOnDisplay.DISABLED_AQuestionsAnswerFadesToItsEndAndStaysShown");
}

// With the model ready the question gets as far as sort() and is held there, so the second Return
// arrives while the first turn is still thinking.
TEST(AskOnDisplay, DISABLED_ReturnTwiceWhileATurnThinksAsksOnce) {
    test::ensureApp();
    test::failOnPaintWarnings();
    AskPage page(AskAvailability::ready);
    page.typeAndReturn(QStringLiteral("Why is my disk almost full?"));
    QTest::keyClick(page.thread->field()->lineEdit(), Qt::Key_Return);
    // Time for a second turn or a second call of sort() to appear, so that the counts below could
    // show it.
    QTest::qWait(400);
    ASSERT_EQ(page.state.turns().size(), 1u);
    EXPECT_TRUE(page.state.turns().front().state.isThinking());
    EXPECT_EQ(page.engine->sorts, 1);
    EXPECT_EQ(page.thread->turnViews().size(), 1u);
    EXPECT_NE(page.thread->turnViews().front()->thinkingLine(), nullptr);
    // Let go: the turn ends once, and the page is still there to show it.
    page.release.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.state.turns().front().state.isThinking(); }, 5000));
    // Leaves the ended turn's new part time to fade in, since the last check expects its effect to
    // be gone.
    QTest::qWait(600);
    EXPECT_EQ(page.state.turns().size(), 1u);
    EXPECT_EQ(page.thread->turnViews().size(), 1u);
    EXPECT_EQ(page.thread->turnViews().front()->part()->graphicsEffect(), nullptr);
}

TEST(AskOnDisplay, ReturnTwiceWhileATurnThinksAsksOnce) {
    test::runOnRealDisplay("AskOnDisplay.DISABLED_ReturnTwiceWhileATurnThinksAsksOnce");
}

}  // namespace
}  // namespace askOnDisplayTest
}  // namespace vantry

#include "AskOnDisplayTest.moc"

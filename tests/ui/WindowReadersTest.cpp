/*
 * Puts reader widgets into main windows that are on screen and checks what they do to the window's
 * chrome. A FullBleedWindowReader claims its window as soon as it is made, but the chrome changes
 * only once the event loop runs, so the tests call settle() between an act and the check of its
 * effect. Claims are counted per window, and the chrome comes back when the last one goes, whether
 * by delete, hide or a move to another window. The checks compare WindowChrome snapshots, most of
 * them whole, so a field left changed shows up too.
 */
#include "KitTesting.h"

#include "ui/views/FullBleedWindowReader.h"
#include "ui/views/WindowChrome.h"
#include "ui/views/WindowGroundReader.h"

#include <QMainWindow>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace windowReadersTest {
namespace {

// Runs the window changes the readers deferred.
void settle() {
    // The second pass leaves room for work that handlers queue during the first.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

class FullBleed : public ::testing::Test {
protected:
    // A fatal failure in here keeps the test's body from running, so the bodies may rely on an
    // exposed window with a toolbar.
    void SetUp() override {
        test::ensureApp();
        window = std::make_unique<QMainWindow>();
        toolbar = window->addToolBar("Main");
        window->setCentralWidget(new QWidget);
        window->resize(400, 300);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    WindowChrome chrome() const { return WindowChrome::read(window.get()); }

    std::unique_ptr<QMainWindow> window;
    // Owned by window: it dangles once window is reset.
    QToolBar* toolbar = nullptr;
};

TEST_F(FullBleed, AClaimTakesTheChromeAndItsReleaseGivesItBack) {
    const WindowChrome before = chrome();
    EXPECT_EQ(before.toolbarVisible, true);
    EXPECT_TRUE(before.titleVisible);
    auto* probe = new FullBleedWindowReader(window->centralWidget());
    EXPECT_EQ(probe->claimedWindow(), window.get());
    EXPECT_EQ(chrome(), before);  // changed later, not within the call
    settle();
    EXPECT_TRUE(chrome().titlebarTransparent);
    EXPECT_TRUE(chrome().fullSizeContent);
    EXPECT_FALSE(chrome().titleVisible);
    EXPECT_TRUE(toolbar->isHidden());
    delete probe;
    settle();
    EXPECT_EQ(chrome(), before);
    EXPECT_FALSE(toolbar->isHidden());
    EXPECT_EQ(FullBleedWindowReader::claims(window.get()), 0);
}

TEST_F(FullBleed, NestedClaimsAreCountedPerWindow) {
    const WindowChrome before = chrome();
    auto* overlay = new FullBleedWindowReader(window->centralWidget());
    settle();
    // This claim is made while the chrome is already full-bleed. Were that state taken as the one
    // to restore, the last release would leave the window full-bleed.
    auto* modal = new FullBleedWindowReader(window->centralWidget());
    settle();
    EXPECT_EQ(FullBleedWindowReader::claims(window.get()), 2);
    // The first one leaves first: the second still holds the window.
    delete overlay;
    settle();
    EXPECT_EQ(chrome(), before.fullBleed());
    delete modal;
    settle();
    EXPECT_EQ(chrome(), before);  // the window's own chrome, not the full-bleed one

    // The other order gives the same.
    overlay = new FullBleedWindowReader(window->centralWidget());
    // No settle() until modal has come and gone, so its claim and release fall in one turn while
    // overlay's claim stands.
    modal = new FullBleedWindowReader(window->centralWidget());
    delete modal;
    settle();
    EXPECT_EQ(chrome(), before.fullBleed());
    delete overlay;
    settle();
    EXPECT_EQ(chrome(), before);
}

TEST_F(FullBleed, AClaimReleasedBeforeItsChangeRanChangesNothing) {
    const WindowChrome before = chrome();
    // The claim's change is still pending when its reader is deleted, and must then find nothing
    // to do.
    delete new FullBleedWindowReader(window->centralWidget());
    settle();
    EXPECT_EQ(chrome(), before);
}

TEST_F(FullBleed, HidingReleasesAndShowingClaimsAgain) {
    auto* view = new QWidget(window->centralWidget());
    // A child added to a parent already on screen stays hidden until it is shown.
    view->show();
    auto* probe = new FullBleedWindowReader(view);
    settle();
    EXPECT_FALSE(chrome().titleVisible);
    view->hide();
    // The claim ends within hide() itself; only the chrome waits for settle().
    EXPECT_FALSE(probe->claimedWindow());
    settle();
    EXPECT_TRUE(chrome().titleVisible);
    view->show();
    EXPECT_EQ(probe->claimedWindow(), window.get());
    settle();
    EXPECT_FALSE(chrome().titleVisible);
}

TEST_F(FullBleed, MovingToAnotherWindowReleasesTheFirst) {
    QMainWindow second;
    second.setCentralWidget(new QWidget);
    second.show();
    auto* view = new QWidget(window->centralWidget());
    view->show();
    auto* probe = new FullBleedWindowReader(view);
    settle();
    // setParent() hides the widget, so the claim on the second window comes with the show() after
    // it.
    view->setParent(second.centralWidget());
    view->show();
    EXPECT_EQ(probe->claimedWindow(), &second);
    settle();
    EXPECT_TRUE(chrome().titleVisible);
    EXPECT_FALSE(WindowChrome::read(&second).titleVisible);
    EXPECT_EQ(FullBleedWindowReader::claims(window.get()), 0);
    EXPECT_EQ(FullBleedWindowReader::claims(&second), 1);
}

TEST_F(FullBleed, AWindowWithoutToolbarOrAlreadyFullSizeKeepsWhatItHad) {
    QMainWindow plain;
    plain.setCentralWidget(new QWidget);
    WindowChrome own;
    own.fullSizeContent = true;
    // Written before any claim, so full-size content belongs to the window itself: a release that
    // merely cleared the flag would take it away.
    WindowChrome::write(&plain, own);
    plain.show();
    const WindowChrome before = WindowChrome::read(&plain);
    EXPECT_FALSE(before.toolbarVisible);
    auto* probe = new FullBleedWindowReader(plain.centralWidget());
    settle();
    delete probe;
    settle();
    EXPECT_EQ(WindowChrome::read(&plain), before);
    EXPECT_TRUE(WindowChrome::read(&plain).fullSizeContent);
}

TEST_F(FullBleed, AReleaseAfterTheWindowClosedDoesNothing) {
    new FullBleedWindowReader(window->centralWidget());
    settle();
    // Kept to ask for the count after the window is destroyed, so claims() has to work from the
    // address without touching the widget behind it.
    const QWidget* gone = window.get();
    ASSERT_EQ(FullBleedWindowReader::claims(gone), 1);
    window.reset();  // the probe goes with it; its restore finds no window
    settle();
    EXPECT_EQ(FullBleedWindowReader::claims(gone), 0);
}

// Unlike a full-bleed claim, this reader leaves the title visible; its change is deferred in the
// same way.
TEST(WindowGroundReader, MakesTheTitleBarTransparentOnceInAWindow) {
    test::ensureApp();
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.show();
    new WindowGroundReader(window.centralWidget());
    EXPECT_FALSE(WindowChrome::read(&window).titlebarTransparent);
    settle();
    EXPECT_TRUE(WindowChrome::read(&window).titlebarTransparent);
    EXPECT_TRUE(WindowChrome::read(&window).fullSizeContent);
    EXPECT_TRUE(WindowChrome::read(&window).titleVisible);
}

}  // namespace
}  // namespace windowReadersTest
}  // namespace vantry

// The main window by the keyboard, as on a Linux desktop: the sidebar is one
// Tab stop whose arrows move inside it, Return and Space on a row open that
// row's page (never the page's default), F6 goes from pane to pane.
#include "DashboardFixture.h"

#include "ui/views/FocusRing.h"
#include "ui/views/KeyboardFocus.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace dashboardKeyboardTest {
namespace {

using namespace dashboardtest;

QWidget* focused() { return QApplication::focusWidget(); }

bool inside(const QWidget* pane, const QWidget* widget) { return widget && (pane == widget || pane->isAncestorOf(widget)); }

struct KeyboardDashboard : Dashboard {
    KeyboardDashboard() {
        KeyboardFocus::follow();
        fake.services.clean = &clean;
        show();
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }
    DesktopSidebarList* sidebar() const { return view->sidebar(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* to = focused() ? focused() : view.get();
        QTest::keyClick(to, key, modifiers);
        QApplication::processEvents();
    }
    test::FakeShellCleanService clean;
};

TEST(DashboardKeyboard, TheSidebarIsOneStopWhoseArrowsMoveThroughItsRowsAndButtons) {
    KeyboardDashboard dashboard;
    DesktopSidebarList* sidebar = dashboard.sidebar();
    // Of the rows and buttons, only the row of the page shown is a Tab stop.
    for (QWidget* item : sidebar->keyboardItems()) {
        const bool stop = item->focusPolicy() & Qt::TabFocus;
        EXPECT_EQ(stop, item == sidebar->row(DesktopSection::dashboard)) << item->metaObject()->className();
    }
    sidebar->row(DesktopSection::dashboard)->setFocus(Qt::TabFocusReason);
    dashboard.key(Qt::Key_Down);
    EXPECT_EQ(focused(), sidebar->row(DesktopSection::clean));
    dashboard.key(Qt::Key_Down);
    EXPECT_EQ(focused(), sidebar->row(DesktopSection::disk));
    dashboard.key(Qt::Key_Up);
    EXPECT_EQ(focused(), sidebar->row(DesktopSection::clean));
    // Moving the focus opens nothing.
    EXPECT_EQ(dashboard.model.desktopSection(), DesktopSection::dashboard);

    // One Tab leaves the sidebar; Shift+Tab comes back to where it was left.
    dashboard.key(Qt::Key_Tab);
    ASSERT_NE(focused(), nullptr);
    EXPECT_FALSE(inside(sidebar, focused())) << focused()->metaObject()->className();
    dashboard.key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), sidebar->row(DesktopSection::clean));

    // End reaches the buttons at the foot, past the last row; the arrows stop there.
    dashboard.key(Qt::Key_End);
    EXPECT_EQ(focused(), sidebar->settingsButton());
    dashboard.key(Qt::Key_Down);
    EXPECT_EQ(focused(), sidebar->settingsButton());
    dashboard.key(Qt::Key_Up);
    EXPECT_EQ(focused(), sidebar->feedbackButton());
    dashboard.key(Qt::Key_Up);
    EXPECT_EQ(focused(), sidebar->row(sidebar->shownSections().back()));
    dashboard.key(Qt::Key_Home);
    EXPECT_EQ(focused(), sidebar->row(DesktopSection::dashboard));
}

// On Clean, the page's default ("Look Around") once took Return from the
// sidebar: Return on "Updates" started a look and left the page on Clean.
TEST(DashboardKeyboard, ReturnOnARowOpensItsPageAndThePagesDefaultAnswersOnlyInsideThePage) {
    KeyboardDashboard dashboard;
    DesktopSidebarList* sidebar = dashboard.sidebar();
    dashboard.model.navigate(DesktopSection::clean);
    QApplication::processEvents();
    sidebar->row(DesktopSection::clean)->setFocus(Qt::TabFocusReason);
    for (int step = 0; step < 3; ++step) dashboard.key(Qt::Key_Down);
    ASSERT_EQ(focused(), sidebar->row(DesktopSection::updates));
    dashboard.key(Qt::Key_Return);
    EXPECT_EQ(dashboard.model.desktopSection(), DesktopSection::updates);
    EXPECT_EQ(dashboard.clean.scansStarted, 0);
    EXPECT_EQ(focused(), sidebar->row(DesktopSection::updates));

    dashboard.key(Qt::Key_Up);
    dashboard.key(Qt::Key_Up);
    dashboard.key(Qt::Key_Up);
    ASSERT_EQ(focused(), sidebar->row(DesktopSection::clean));
    dashboard.key(Qt::Key_Space);
    EXPECT_EQ(dashboard.model.desktopSection(), DesktopSection::clean);
    EXPECT_EQ(dashboard.clean.scansStarted, 0);

    // With the focus in the page, Return is the page's default again.
    dashboard.key(Qt::Key_F6);
    dashboard.key(Qt::Key_F6);
    ASSERT_TRUE(inside(dashboard.view->panes()[2], focused()));
    dashboard.key(Qt::Key_Return);
    EXPECT_EQ(dashboard.clean.scansStarted, 1);
}

TEST(DashboardKeyboard, F6GoesFromPaneToPaneAndBackToWhereEachWasLeft) {
    KeyboardDashboard dashboard;
    dashboard.model.navigate(DesktopSection::clean);
    QApplication::processEvents();
    const std::vector<QWidget*> panes = dashboard.view->panes();
    ASSERT_EQ(panes.size(), 3u);
    dashboard.sidebar()->row(DesktopSection::clean)->setFocus(Qt::TabFocusReason);
    dashboard.key(Qt::Key_F6);
    EXPECT_TRUE(inside(panes[1], focused()));
    dashboard.key(Qt::Key_F6);
    EXPECT_TRUE(inside(panes[2], focused()));
    QWidget* inPage = focused();
    dashboard.key(Qt::Key_F6);
    EXPECT_EQ(focused(), dashboard.sidebar()->row(DesktopSection::clean));
    dashboard.key(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(focused(), inPage);
    dashboard.key(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(inside(panes[1], focused()));

    // A sidebar dragged shut is passed over.
    dashboard.view->setSidebarShown(false);
    QApplication::processEvents();
    dashboard.key(Qt::Key_F6);
    EXPECT_TRUE(inside(panes[2], focused()));
    dashboard.key(Qt::Key_F6);
    EXPECT_TRUE(inside(panes[1], focused()));
}

TEST(DashboardKeyboard, TheRingFollowsTheKeyboardsFocusAndGoesAtAPointerPress) {
    KeyboardDashboard dashboard;
    DesktopSidebarList* sidebar = dashboard.sidebar();
    sidebar->row(DesktopSection::dashboard)->setFocus(Qt::TabFocusReason);
    dashboard.key(Qt::Key_Down);
    EXPECT_TRUE(KeyboardFocus::focusVisible());
    EXPECT_EQ(FocusRing::ringed(), sidebar->row(DesktopSection::clean));
    // A press on the page's title, which does nothing else.
    QWidget* title = dashboard.view->chromeBar()->titlesColumn();
    QTest::mousePress(title, Qt::LeftButton, {}, title->rect().center());
    QTest::mouseRelease(title, Qt::LeftButton, {}, title->rect().center());
    EXPECT_FALSE(KeyboardFocus::focusVisible());
    EXPECT_EQ(FocusRing::ringed(), nullptr);
    dashboard.key(Qt::Key_Down);
    EXPECT_EQ(FocusRing::ringed(), focused());
}

}  // namespace
}  // namespace dashboardKeyboardTest
}  // namespace vantry

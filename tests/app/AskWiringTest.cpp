#include "DelegateHarness.h"

#include "app/views/AppWindows.h"
#include "app/views/MainWindow.h"
#include "ask/services/AskService.h"
#include "ask/services/AskState.h"
#include "ask/views/AskField.h"
#include "ask/views/AskThreadView.h"
#include "model/services/AppServices.h"
#include "shell/FakeStatusItemHost.h"
#include "app/views/DesktopDashboardView.h"
#include "app/views/DesktopSidebarList.h"
#include "ui/views/VantryButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace askWiringTest {
namespace {

// The assistant is built once, sits in the container, and reads this
// platform's availability at once and again on activation.
TEST(AskWiringTest, TheAssistantIsOneServiceAndKeepsItsAvailabilityFresh) {
    test::DelegateHarness harness;
    auto& delegate = *harness.delegate;
    AskService& ask = delegate.ask();
    EXPECT_EQ(&delegate.ask(), &ask);
    EXPECT_EQ(delegate.services().ask, static_cast<AskServicing*>(&ask));
    AskState& state = harness.model().ask();
    EXPECT_EQ(state.availability(), AskAvailability::deviceNotEligible);
    EXPECT_EQ(ask.makeEngine(), nullptr);
    state.setAvailability(AskAvailability::modelLoading);
    delegate.appDidBecomeActive();
    EXPECT_EQ(state.availability(), AskAvailability::deviceNotEligible);
}

// As a new user would: the page shows in the main window, a question gets
// the two sentences at once, and New Chat clears the thread.
TEST(AskWiringTest, AQuestionOnTheAskPageIsAnsweredAtOnceAndNewChatClears) {
    test::DelegateHarness harness;
    AppWindows windows(nullptr, [] { return std::make_unique<test::FakeStatusItemHost>(true); });
    windows.attach(*harness.delegate);
    harness.delegate->openWindow(VantryWindow::dashboard);
    MainWindow* window = windows.dashboard();
    ASSERT_TRUE(window);
    auto* dashboard = qobject_cast<DesktopDashboardView*>(window->centralWidget());
    ASSERT_TRUE(dashboard);
    // The sidebar lists no Ask row; the page opens for the section.
    EXPECT_EQ(dashboard->sidebar()->row(DesktopSection::ask), nullptr);
    harness.model().navigate(DesktopSection::ask);
    QApplication::processEvents();
    auto* page = qobject_cast<AskThreadView*>(dashboard->page());
    ASSERT_NE(page, nullptr);

    QTest::keyClicks(page->field()->lineEdit(), "  How full is my disk?");
    QTest::keyClick(page->field()->lineEdit(), Qt::Key_Return);
    const AskState& state = harness.model().ask();
    ASSERT_EQ(state.turns().size(), 1u);
    const AskAnswer* answer = state.turns()[0].state.answer();
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->summary,
              "This computer cannot run the on-device model that answers questions. Everything else in Vantry works "
              "exactly the same.");
    EXPECT_EQ(state.composer(), "");
    EXPECT_EQ(page->field()->text(), "");
    QApplication::processEvents();
    ASSERT_EQ(page->turnViews().size(), 1u);

    ASSERT_NE(page->newChatButton(), nullptr);
    ASSERT_TRUE(page->newChatButton()->isEnabled());
    QTest::mouseClick(page->newChatButton(), Qt::LeftButton, {}, page->newChatButton()->rect().center());
    QApplication::processEvents();
    EXPECT_TRUE(state.turns().empty());
    EXPECT_FALSE(page->newChatButton()->isEnabled());
}

}  // namespace
}  // namespace askWiringTest
}  // namespace vantry

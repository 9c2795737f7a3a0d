// Every painted control of the kit by the keyboard and a screen reader: Tab
// reaches it, the kit's ring goes round it, its interface says it has the
// focus, and what it is (checked, expanded, pressed) is a state, never only
// words in its name. A menu opened by the keyboard puts its first item
// under the focus and gives it back to its button. (Qt tells assistive
// technology nothing without a bridge, which the offscreen platform has
// not: the events themselves are read over AT-SPI by the live check's
// keyboard visit.)
#include "KitClock.h"
#include "KitTesting.h"

#include "ui/DesignTokens.h"
#include "ui/views/ActionButton.h"
#include "ui/views/Checkbox.h"
#include "ui/views/FocusRing.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/IconOverlayButton.h"
#include "ui/views/KeyboardFocus.h"
#include "ui/views/KitToolButton.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/ToggleSwitch.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace vantry {
namespace keyboardAccessTest {
namespace {

class KeyboardAccess : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        KeyboardFocus::follow();
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
    }
    void show() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    std::unique_ptr<QWidget> window;
    QVBoxLayout* layout = nullptr;
    test::KitClock clock;
};

TEST_F(KeyboardAccess, TabReachesEveryPaintedControlWhichIsRingedAndSaysItHasTheFocus) {
    bool on = false;
    auto* tools = new KitToolButton;
    tools->setText(QStringLiteral("Sort"));
    tools->setMenu(new QMenu(tools));
    tools->menu()->addAction(QStringLiteral("By name"));
    tools->setPopupMode(QToolButton::InstantPopup);
    auto* preview = new IconOverlayButton(new QWidget, 32, "eye", IconOverlayCommit::click, true, false,
                                          QStringLiteral("Look inside"), QStringLiteral("Preview"), std::nullopt, [] {},
                                          {}, {});
    auto* toggle = new ToggleSwitch({[&on] { return on; }, [&on](bool value) { on = value; }});
    toggle->setAccessibleName(QStringLiteral("Keep Awake"));
    const std::vector<QWidget*> controls{
        new ActionButton({QStringLiteral("Unlock"), std::nullopt, QStringLiteral("Unlocked"), QStringLiteral("Still off")},
                         PillButton::Weight::filled, tokens::brand2, false, []() -> QCoro::Task<ActionOutcome> {
                             co_return ActionOutcome::succeeded;
                         }),
        new PrimaryPillButton(QStringLiteral("Look Around"), PrimaryPillStyle::Size::hero, tokens::brand2, tokens::white,
                              std::nullopt, false, [] {}),
        new HoldToConfirmButton(QStringLiteral("Clean"), std::nullopt, tokens::redDeep, tokens::white,
                                PrimaryPillStyle::Size::bar, [] {}),
        toggle,
        new Checkbox(CheckState::off, [] {}),
        tools,
        preview,
    };
    for (QWidget* control : controls) layout->addWidget(control);
    show();
    // Each Tab stops at another of them (in the order they were made), none twice.
    std::set<QWidget*> reached;
    for (std::size_t tab = 0; tab < controls.size(); ++tab) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* control = QApplication::focusWidget();
        ASSERT_NE(control, nullptr);
        const char* name = control->metaObject()->className();
        ASSERT_TRUE(std::find(controls.begin(), controls.end(), control) != controls.end()) << name;
        EXPECT_TRUE(reached.insert(control).second) << name << " twice";
        EXPECT_EQ(FocusRing::ringed(), control) << name;
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(spoken, nullptr) << name;
        EXPECT_TRUE(spoken->state().focusable) << name;
        EXPECT_TRUE(spoken->state().focused) << name;
        EXPECT_FALSE(spoken->text(QAccessible::Name).isEmpty()) << name;
    }
}

TEST_F(KeyboardAccess, StatesAreStatesNotWords) {
    bool on = false;
    auto* toggle = new ToggleSwitch({[&on] { return on; }, [&on](bool value) { on = value; }});
    toggle->setAccessibleName(QStringLiteral("Keep Awake"));
    auto* box = new Checkbox(CheckState::off, [] {});
    auto* hold = new HoldToConfirmButton(QStringLiteral("Clean"), std::nullopt, tokens::redDeep, tokens::white,
                                         PrimaryPillStyle::Size::bar, [] {});
    layout->addWidget(toggle);
    layout->addWidget(box);
    layout->addWidget(hold);
    show();

    QAccessibleInterface* switchSpoken = QAccessible::queryAccessibleInterface(toggle);
    EXPECT_TRUE(switchSpoken->state().checkable);
    EXPECT_FALSE(switchSpoken->state().checked);
    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_TRUE(on);
    EXPECT_TRUE(switchSpoken->state().checked);
    EXPECT_EQ(switchSpoken->text(QAccessible::Name), "Keep Awake");

    QAccessibleInterface* boxSpoken = QAccessible::queryAccessibleInterface(box);
    box->setState(CheckState::mixed);
    EXPECT_TRUE(boxSpoken->state().checkStateMixed);
    box->setState(CheckState::on);
    EXPECT_TRUE(boxSpoken->state().checked);
    EXPECT_FALSE(boxSpoken->state().checkStateMixed);

    QAccessibleInterface* holdSpoken = QAccessible::queryAccessibleInterface(hold);
    hold->setFocus(Qt::TabFocusReason);
    QTest::keyPress(hold, Qt::Key_Space);
    EXPECT_TRUE(holdSpoken->state().pressed);
    QTest::keyRelease(hold, Qt::Key_Space);
    clock.advance(std::chrono::milliseconds(100));
    EXPECT_FALSE(holdSpoken->state().pressed);
}

TEST_F(KeyboardAccess, AMenuOpenedByTheKeyboardTakesTheFocusAndGivesItBack) {
    auto* tools = new KitToolButton;
    tools->setText(QStringLiteral("Sort"));
    auto* menu = new QMenu(tools);
    QAction* disabled = menu->addAction(QStringLiteral("By kind"));
    disabled->setEnabled(false);
    QAction* byName = menu->addAction(QStringLiteral("By name"));
    menu->addAction(QStringLiteral("By size"));
    tools->setMenu(menu);
    tools->setPopupMode(QToolButton::InstantPopup);
    layout->addWidget(tools);
    show();
    tools->setFocus(Qt::TabFocusReason);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(tools);
    EXPECT_TRUE(spoken->state().hasPopup);
    EXPECT_FALSE(spoken->state().expanded);

    QAction* underFocus = nullptr;
    bool expanded = false;
    // The menu runs its own loop: read it and close it from inside that loop.
    QTimer::singleShot(50, menu, [&] {
        underFocus = menu->activeAction();
        expanded = spoken->state().expanded;
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    QTimer::singleShot(2000, menu, [menu] { menu->close(); });  // never left open
    QTest::keyClick(tools, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_EQ(underFocus, byName) << "the first item that can be chosen";
    EXPECT_TRUE(expanded);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), tools);
    EXPECT_FALSE(spoken->state().expanded);

    // Opened by the pointer, no item is chosen for the user.
    underFocus = byName;
    QTimer::singleShot(50, menu, [&] {
        underFocus = menu->activeAction();
        menu->close();
    });
    QTest::mouseClick(tools, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(underFocus, nullptr);
}

}  // namespace
}  // namespace keyboardAccessTest
}  // namespace vantry

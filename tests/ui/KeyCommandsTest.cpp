/*
 * Sends key presses to real windows and checks which of them KeyCommandMonitor hands to its
 * handler, which go on to the focused widget, and when the monitor listens at all. In the fixture
 * the handler notes each command in seen and answers with claim, so a test chooses between
 * swallowing a key and letting it through. The monitor listens only while its view is on screen,
 * so the window is shown before keys are typed. The last tests cover the sizes and accessible text
 * of the key caps.
 */
#include "KitTesting.h"

#include "ui/views/KeyCapButton.h"
#include "ui/views/KeyCapLabel.h"
#include "ui/views/KeyCapLegend.h"
#include "ui/views/KeyCommandMonitor.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vantry {
namespace keyCommandsTest {
namespace {

// Shift, Control, Alt and Meta each appear once with a key that would otherwise be a command, and
// each rules it out. The keypad flag does not. Needs no window, since command() depends only on
// the key and its modifiers.
TEST(KeyCommandMonitor, WhichKeysAreCommands) {
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<KeyCommand> command;
    } cases[] = {
        {Qt::Key_Left, none, KeyCommand::left},
        {Qt::Key_Right, none, KeyCommand::right},
        {Qt::Key_Up, none, KeyCommand::up},
        {Qt::Key_Down, none, KeyCommand::down},
        {Qt::Key_Space, none, KeyCommand::space},
        {Qt::Key_Backspace, none, KeyCommand::delete_},
        {Qt::Key_Escape, none, KeyCommand::escape},
        {Qt::Key_Left, Qt::KeypadModifier, KeyCommand::left},  // arrows may carry the keypad flag
        {Qt::Key_Space, Qt::ShiftModifier, std::nullopt},
        {Qt::Key_Left, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Backspace, Qt::AltModifier, std::nullopt},
        {Qt::Key_Down, Qt::MetaModifier, std::nullopt},
        {Qt::Key_Delete, none, std::nullopt},  // forward delete
        {Qt::Key_Return, none, std::nullopt},
        {Qt::Key_Tab, none, std::nullopt},
        {Qt::Key_A, none, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyCommandMonitor::command(c.key, c.modifiers), c.command) << c.key << " " << c.modifiers;
    }
}

class KeyCommands : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        view = new QWidget;
        view->setFixedSize(100, 40);
        field = new QLineEdit;
        layout->addWidget(view);
        layout->addWidget(field);
        // Reads claim afresh at each key, so a test can change the answer after SetUp.
        monitor = new KeyCommandMonitor(view, [this](KeyCommand command) {
            seen.push_back(command);
            return claim;
        });
        // Comes after the monitor is made, because the monitor installs itself, with the handler
        // it has then, when the view appears.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // A key press as the desktop delivers it: to the window first.
    void type(QWidget* top, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Goes to the native window and not to a widget, so the monitor sees the key before the
        // focused widget does. The window handle exists only once the widget has been shown.
        QTest::keyClick(top->windowHandle(), key, modifiers);
    }

    std::unique_ptr<QWidget> window;
    QWidget* view = nullptr;
    QLineEdit* field = nullptr;
    KeyCommandMonitor* monitor = nullptr;
    std::vector<KeyCommand> seen;
    bool claim = true;
};

TEST_F(KeyCommands, ClaimedKeysAreSwallowedOthersGoOn) {
    ASSERT_TRUE(monitor->isInstalled());
    // Moves the focus to the view, because a focused line edit would keep its keys from the
    // monitor.
    view->setFocusPolicy(Qt::StrongFocus);
    view->setFocus();
    type(window.get(), Qt::Key_Right);
    type(window.get(), Qt::Key_Backspace);
    type(window.get(), Qt::Key_Left, Qt::ShiftModifier);  // not a command
    EXPECT_EQ(seen, (std::vector<KeyCommand>{KeyCommand::right, KeyCommand::delete_}));
}

TEST_F(KeyCommands, KeysForAFocusedTextFieldReachItButEscapeIsAsked) {
    field->setFocus();
    ASSERT_TRUE(KeyCommandMonitor::focusTakesText());
    type(window.get(), Qt::Key_A);
    type(window.get(), Qt::Key_Space);
    type(window.get(), Qt::Key_B);
    // Space, Left and Backspace are all commands when no text field has the focus. Here they must
    // edit the text and leave seen empty.
    type(window.get(), Qt::Key_Left);
    type(window.get(), Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "ab");  // "a b", the caret moved before "b", the space deleted
    EXPECT_TRUE(seen.empty());
    // The one command that is offered to the handler even while a text field has the focus.
    type(window.get(), Qt::Key_Escape);
    EXPECT_EQ(seen, std::vector<KeyCommand>{KeyCommand::escape});
}

TEST_F(KeyCommands, AHandlerThatDeclinesLetsTheKeyThrough) {
    claim = false;
    bool escapeReached = false;
    // Watches what arrives at the view. It returns false, so it never stops an event itself, and a
    // missing Escape can only have been taken by the monitor.
    struct Escapes : QObject {
        bool* reached;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                *reached = true;
            return false;
        }
    } escapes;
    escapes.reached = &escapeReached;
    view->setFocusPolicy(Qt::StrongFocus);
    view->setFocus();
    view->installEventFilter(&escapes);
    type(window.get(), Qt::Key_Escape);
    EXPECT_EQ(seen, std::vector<KeyCommand>{KeyCommand::escape});
    EXPECT_TRUE(escapeReached);

    // The same key again with the other answer: the handler still sees it, but it no longer
    // reaches the view.
    claim = true;
    seen.clear();
    escapeReached = false;
    type(window.get(), Qt::Key_Escape);
    EXPECT_EQ(seen, std::vector<KeyCommand>{KeyCommand::escape});
    EXPECT_FALSE(escapeReached);
}

TEST_F(KeyCommands, CapsLockHoldsACommandBackOtherLocksDoNot) {
    view->setFocusPolicy(Qt::StrongFocus);
    view->setFocus();
    // The desktop's modifier state as X11 (and Wayland's mask) gives it:
    // 0x2 Lock (Caps Lock), 0x10 Mod2 (Num Lock).
    const struct {
        quint32 nativeModifiers;
        bool handled;
    } cases[] = {{0x0, true}, {0x2, false}, {0x10, true}, {0x12, false}};
    for (const auto& c : cases) {
        seen.clear();
        // Built by hand because Qt's own modifiers have no flag for Caps Lock, and keyClick takes
        // no native modifiers. The last argument carries them. In the case 0x12 both locks are on,
        // and Caps Lock alone is enough to hold the command back.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, 0, 0, c.nativeModifiers);
        QCoreApplication::sendEvent(window->windowHandle(), &press);
        EXPECT_EQ(seen.size(), c.handled ? 1u : 0u) << std::hex << c.nativeModifiers;
    }
}

TEST_F(KeyCommands, OtherWindowsOfTheAppAreWatchedWhileTheViewIsOnScreen) {
    // A separate top-level window with no tie to the view. Its keys still reach the handler, so
    // the monitor watches the whole application and not just its own window.
    QWidget other;
    other.resize(100, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    type(&other, Qt::Key_Up);
    EXPECT_EQ(seen, std::vector<KeyCommand>{KeyCommand::up});
    // Hiding only the view is enough to remove the monitor, though its window stays open. After
    // that neither window's keys are seen, and the count stays at 1.
    view->hide();
    EXPECT_FALSE(monitor->isInstalled());
    type(&other, Qt::Key_Up);
    type(window.get(), Qt::Key_Down);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(KeyCommands, ShowingTwiceInstallsOnceAndTheHandlerIsTheOneAtInstall) {
    view->setFocusPolicy(Qt::StrongFocus);
    view->setFocus();
    int replaced = 0;
    // Only stores the new handler. The one taken at the show stays in use until the view is shown
    // again.
    monitor->setHandler([&replaced](KeyCommand) {
        ++replaced;
        return true;
    });
    type(window.get(), Qt::Key_Up);  // still the handler installed at the show
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(replaced, 0);
    QShowEvent again;
    // A second show event without a hide between. If it added a monitor beside the old one, the
    // next key would be counted twice or would still reach the old handler.
    QCoreApplication::sendEvent(view, &again);  // appears again without disappearing
    type(window.get(), Qt::Key_Up);
    EXPECT_EQ(replaced, 1);  // one monitor, the new handler
    EXPECT_EQ(seen.size(), 1u);
    // Deleting the monitor also ends its watching, so the key after it reaches no handler.
    delete monitor;
    type(window.get(), Qt::Key_Up);
    EXPECT_EQ(replaced, 1);
}

// -- Key caps -------------------------------------------------------------------

TEST(KeyCaps, TheLegendReadsAsOneSentence) {
    // The keys of an entry are joined by spaces and followed by its title, and entries are
    // separated by a comma.
    EXPECT_EQ(KeyCapLegend::spokenLabel({{{"Ctrl", "R"}, "Show in Files"}, {{"Esc"}, "Close"}}),
              "Ctrl R Show in Files, Esc Close");
    EXPECT_EQ(KeyCapLegend::spokenLabel({}), "");
    // The id is made of the keys alone, with nothing between them and without the title, so two
    // entries with the same keys share an id.
    EXPECT_EQ((KeyCapLegend::Entry{{"Ctrl", "R"}, "x"}).id(), "CtrlR");
    test::ensureApp();
    KeyCapLegend empty({});
    EXPECT_EQ(empty.sizeHint().width(), 0);
    KeyCapLegend legend({{{"Ctrl", "R"}, "Show in Files"}, {{"Esc"}, "Close"}});
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&legend);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Ctrl R Show in Files, Esc Close");
    // The caps are not offered as children, so a screen reader reads the sentence once and not
    // each cap again.
    EXPECT_EQ(accessible->childCount(), 0);
}

TEST(KeyCaps, CapsKeepTheirMinimumAndAreNotRead) {
    test::ensureApp();
    KeyCapLabel small("R", false);
    EXPECT_GE(small.sizeHint().width(), 22);
    EXPECT_GE(small.sizeHint().height(), 20);
    KeyCapLabel wide("Ctrl+Shift+R", false);
    EXPECT_GT(wide.sizeHint().width(), small.sizeHint().width());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&small);
    // Reported as invisible to assistive technology although it is drawn, because the widget that
    // holds the caps speaks for them.
    EXPECT_TRUE(accessible->state().invisible);
}

TEST(KeyCaps, AButtonWithCapsGrowsByThemAndIsReadByItsTitle) {
    test::ensureApp();
    KeyCapButton bare("Done", std::nullopt, std::nullopt, false);
    KeyCapButton one("Done", QString("Ctrl+D"), std::nullopt, false);
    KeyCapButton two("Done", QString("Ctrl+D"), QString("Return"), true);
    EXPECT_EQ(bare.sizeHint().height(), 34);
    // The cap must add more than 9 px, so its width counts as well as the gap before it.
    EXPECT_GT(one.sizeHint().width(), bare.sizeHint().width() + 9);
    EXPECT_GT(two.sizeHint().width(), one.sizeHint().width());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&one);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Done");
    int clicks = 0;
    QObject::connect(&one, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    one.setEnabled(false);
    // The button is never shown, so no layout gives it a size. mouseClick aims at the centre of
    // the widget, which depends on that size.
    one.resize(one.sizeHint());
    QTest::mouseClick(&one, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    // The same click now counts, which shows that being disabled, and not a missed position,
    // stopped the first one.
    one.setEnabled(true);
    QTest::mouseClick(&one, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace keyCommandsTest
}  // namespace vantry

// The kit's toolbar button draws its icon, its text and, when it opens a
// menu, a chevron beside the text: never over it ("Everything 0⌄" once
// showed the platform's arrow on the count), never past its edge however
// long the text. Read as a button, a menu button or a toggle by what it does.
#include "support/TestEnvironment.h"
#include "ui/views/InkIcon.h"
#include "ui/views/KitToolButton.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMenu>

#include <gtest/gtest.h>

namespace vantry {
namespace kitToolButtonTest {
namespace {

// Sizes each button to its own hint and reads parts(), the rectangles of icon, text and chevron. A
// part must be empty exactly when the case has no such content; the others must lie inside the
// button and keep their order from left to right.
TEST(KitToolButton, TheChevronStandsBesideTheTextInsideTheButton) {
    test::ensureApp();
    const struct {
        const char* what;
        QString text;
        bool icon;
        bool menu;
    } cases[] = {
        {"a count menu", QStringLiteral("Everything 0"), false, true},
        {"a long menu title", QStringLiteral("Group by: Where they live on this computer"), false, true},
        {"a menu with an icon", QStringLiteral("Sorted by size"), true, true},
        {"a plain button", QStringLiteral("Export report"), true, false},
        {"an icon alone", QString(), true, false},
        {"a menu left icon-only with no icon", QStringLiteral("Group by: Kind"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KitToolButton button;
        button.setText(c.text);
        if (c.icon) followInk(&button, "arrow.up");
        // Cases without an icon keep the style the button was constructed with; the last one shows
        // that its text still gets a rectangle.
        if (c.icon) button.setToolButtonStyle(c.text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        if (c.menu) {
            // setMenu does not take ownership, so the button is made the menu's parent and deletes
            // it.
            button.setMenu(new QMenu(&button));
            button.setPopupMode(QToolButton::InstantPopup);
        }
        button.resize(button.sizeHint());
        const KitToolButton::Parts parts = button.parts();
        EXPECT_EQ(parts.chevron.isEmpty(), !c.menu);
        EXPECT_EQ(parts.text.isEmpty(), c.text.isEmpty());
        EXPECT_EQ(parts.icon.isEmpty(), !c.icon);
        for (const QRectF& part : {parts.icon, parts.text, parts.chevron}) {
            // A null rectangle is contained in nothing, so an absent part would fail the check.
            if (!part.isEmpty()) {
                EXPECT_TRUE(QRectF(button.rect()).contains(part));
            }
        }
        if (c.menu && !c.text.isEmpty()) {
            // QRectF's right() is x plus width, so parts that merely touch have equal edges and
            // pass; intersects() does not count a shared edge.
            EXPECT_GE(parts.chevron.left(), parts.text.right());
            EXPECT_FALSE(parts.chevron.intersects(parts.text));
        }
        if (c.icon && !c.text.isEmpty()) {
            EXPECT_GE(parts.text.left(), parts.icon.right());
        }
        // Given more room the content stays whole, centred.
        button.resize(button.sizeHint() + QSize(60, 0));
        // Equal widths with 60 pixels more show that the text was not shortened at the hinted size
        // and is not stretched by the extra room.
        const KitToolButton::Parts wider = button.parts();
        if (!wider.text.isEmpty()) {
            EXPECT_EQ(wider.text.width(), parts.text.width());
        }
    }
}

// Reads three buttons through Qt's accessibility interfaces: one with a menu, one checkable, one
// plain. The interfaces belong to Qt's accessibility cache, so the test deletes none of them.
TEST(KitToolButton, AssistiveTechnologyReadsWhatItDoes) {
    test::ensureApp();
    KitToolButton menu;
    menu.setText(QStringLiteral("Everything 0"));
    menu.setMenu(new QMenu(&menu));
    menu.setPopupMode(QToolButton::InstantPopup);
    KitToolButton toggle;
    toggle.setToolTip(QStringLiteral("Info panel"));
    toggle.setCheckable(true);
    KitToolButton plain;
    plain.setText(QStringLiteral("Export report"));
    int pressed = 0;
    QObject::connect(&plain, &QToolButton::clicked, [&] { ++pressed; });

    QAccessibleInterface* readMenu = QAccessible::queryAccessibleInterface(&menu);
    EXPECT_EQ(readMenu->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(readMenu->text(QAccessible::Name), "Everything 0");
    EXPECT_TRUE(readMenu->state().hasPopup);
    // The toggle has no text, so its name comes from the tool tip; being checkable makes it a
    // check box.
    QAccessibleInterface* readToggle = QAccessible::queryAccessibleInterface(&toggle);
    EXPECT_EQ(readToggle->role(), QAccessible::CheckBox);
    EXPECT_EQ(readToggle->text(QAccessible::Name), "Info panel");
    readToggle->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_TRUE(readToggle->state().checked);
    QAccessibleInterface* readPlain = QAccessible::queryAccessibleInterface(&plain);
    EXPECT_EQ(readPlain->role(), QAccessible::Button);
    readPlain->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressed, 1);
    // A disabled button ignores the press, so the count stays at the 1 left by the press before.
    plain.setEnabled(false);
    readPlain->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressed, 1);
}

}  // namespace
}  // namespace kitToolButtonTest
}  // namespace vantry

// The kit's pop-up of choices shows the current one with the chevron beside
// its text, checks it in its menu, tells a user's pick (and only that) as
// `activated`, and is read as a menu button whose value is the choice. It
// stands where the platform's combo boxes stood (the All Files rail, the new
// scan sheet, the Dock and screenshot settings, the language and the package
// manager pickers).
#include "support/TestEnvironment.h"
#include "ui/views/KitChoiceButton.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <vector>

namespace vantry {
namespace kitChoiceButtonTest {
namespace {

// The menu's actions that are choices, in order.
std::vector<QAction*> choiceActions(const KitChoiceButton& button) {
    std::vector<QAction*> actions;
    for (QAction* action : button.menu()->actions()) {
        if (!action->isSeparator()) actions.push_back(action);
    }
    return actions;
}

TEST(KitChoiceButton, APickFromTheMenuIsActivatedAndShownASetIndexOnlyShown) {
    test::ensureApp();
    KitChoiceButton button;
    button.addItem(QStringLiteral("Size"), 1);
    button.addItem(QStringLiteral("Last opened"), 2);
    button.addItem(QStringLiteral("Already used to install"), 3);
    button.insertSeparator(2);
    EXPECT_EQ(button.itemTexts(), (QStringList{"Size", "Last opened", "", "Already used to install"}));
    EXPECT_EQ(button.currentIndex(), -1);
    EXPECT_EQ(button.text(), QString());

    std::vector<int> activated, changed;
    QObject::connect(&button, &KitChoiceButton::activated, [&](int index) { activated.push_back(index); });
    QObject::connect(&button, &KitChoiceButton::currentIndexChanged, [&](int index) { changed.push_back(index); });

    button.setCurrentIndex(button.findData(2));
    EXPECT_EQ(button.currentText(), "Last opened");
    EXPECT_EQ(button.text(), "Last opened");
    EXPECT_TRUE(activated.empty()) << "showing a value is no user's choice";
    EXPECT_EQ(changed, std::vector<int>{1});

    // The divider is no choice: not found, not made current.
    EXPECT_EQ(button.findText(QString()), -1);
    button.setCurrentIndex(2);
    EXPECT_EQ(button.currentIndex(), -1);
    button.setCurrentIndex(1);

    const std::vector<QAction*> actions = choiceActions(button);
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[1]->isChecked(), true);
    EXPECT_EQ(actions[0]->isChecked() || actions[2]->isChecked(), false);
    actions[2]->trigger();
    EXPECT_EQ(activated, std::vector<int>{3});
    EXPECT_EQ(button.currentData(), QVariant(3));
    EXPECT_EQ(button.text(), "Already used to install");
    EXPECT_TRUE(actions[2]->isChecked());
    EXPECT_FALSE(actions[1]->isChecked());

    // A dimmed pop-up takes no choice.
    button.setEnabled(false);
    button.choose(0);
    EXPECT_EQ(activated, std::vector<int>{3});
    EXPECT_EQ(button.currentIndex(), 3);
}

TEST(KitChoiceButton, EveryChoiceShowsWholeWithTheChevronBesideIt) {
    test::ensureApp();
    KitChoiceButton button;
    const QStringList texts{QStringLiteral("1 GB"), QStringLiteral("System default"),
                            QStringLiteral("PNG \u2014 Lossless \u2014 safest for sharing"), QStringLiteral("a year ago")};
    for (const QString& text : texts) button.addItem(text);
    for (int index = 0; index < button.count(); ++index) {
        SCOPED_TRACE(texts[index].toStdString());
        button.setCurrentIndex(index);
        button.resize(button.sizeHint());
        const KitToolButton::Parts parts = button.parts();
        ASSERT_FALSE(parts.text.isEmpty());
        ASSERT_FALSE(parts.chevron.isEmpty());
        EXPECT_GE(parts.chevron.left(), parts.text.right());
        EXPECT_TRUE(QRectF(button.rect()).contains(parts.text.united(parts.chevron)));
        // Given a column's width (the new scan sheet's rules), it reads from its start.
        button.resize(button.sizeHint() + QSize(80, 0));
        EXPECT_EQ(button.parts().text.left(), KitToolButton::kPadding);
        EXPECT_TRUE(QRectF(button.rect()).contains(button.parts().chevron));
    }
}

TEST(KitChoiceButton, ReadAsAMenuButtonWhoseValueIsTheChoice) {
    test::ensureApp();
    KitChoiceButton button;
    button.setAccessibleName(QStringLiteral("Reveal speed"));
    button.addItem(QStringLiteral("System default"));
    button.addItem(QStringLiteral("Fast"));
    button.setCurrentIndex(1);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&button);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(read->text(QAccessible::Name), "Reveal speed");
    EXPECT_EQ(read->text(QAccessible::Value), "Fast");
    EXPECT_TRUE(read->state().hasPopup);
}

}  // namespace
}  // namespace kitChoiceButtonTest
}  // namespace vantry

// Every control a person can press on every registered screen has a name
// that a screen reader reads and the live check presses it by.
#include "gallery/ScreenCatalog.h"
#include "support/TestEnvironment.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/Pressables.h"

#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace vantry::fit {
namespace pressableNamesTest {
namespace {

// A painted control with nothing but a role and an action.
class PaintedPress : public QWidget, public AccessibleControl {
public:
    PaintedPress(QAccessible::Role role, QStringList actions) : role_(role), actions_(std::move(actions)) {
        AccessibleControl::installFactory();
    }
    QAccessible::Role accessibleRole() const override { return role_; }
    QStringList accessibleActionNames() const override { return actions_; }

private:
    QAccessible::Role role_;
    QStringList actions_;
};

TEST(PressableNames, WhatCountsAsPressable) {
    const struct {
        QAccessible::Role role;
        QStringList actions;
        bool pointingHand;
        bool pressable;
    } cases[] = {
        {QAccessible::Button, {}, false, true},
        {QAccessible::CheckBox, {}, false, true},
        {QAccessible::PageTab, {}, false, true},
        {QAccessible::Link, {}, false, true},
        {QAccessible::ComboBox, {}, false, true},
        {QAccessible::Slider, {}, false, true},
        {QAccessible::StaticText, {}, false, false},
        {QAccessible::Client, {}, false, false},
        {QAccessible::Client, {}, true, true},
        {QAccessible::Grouping, {QAccessibleActionInterface::pressAction()}, false, true},
        {QAccessible::ListItem, {QAccessibleActionInterface::toggleAction()}, false, true},
        {QAccessible::Client, {QAccessibleActionInterface::showMenuAction()}, false, true},
        {QAccessible::Client, {QAccessibleActionInterface::scrollUpAction()}, false, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(Pressables::isPressable(each.role, each.actions, each.pointingHand), each.pressable)
            << each.role << " " << each.actions.join(',').toStdString() << (each.pointingHand ? " pointing" : "");
}

TEST(PressableNames, UnnamedPressablesAreListedAndNamedOnesAndHiddenOnesAreNot) {
    test::ensureApp();
    QWidget root;
    auto* column = new QVBoxLayout(&root);
    auto* withText = new QPushButton(QStringLiteral("Scan Again"));
    auto* iconOnly = new QToolButton;
    iconOnly->setObjectName(QStringLiteral("grid"));
    auto* named = new QToolButton;
    named->setAccessibleName(QStringLiteral("Icons"));
    auto* pointing = new QWidget;
    pointing->setCursor(Qt::PointingHandCursor);
    pointing->setMinimumSize(20, 20);
    auto* painted = new PaintedPress(QAccessible::Grouping, {QAccessibleActionInterface::pressAction()});
    painted->setMinimumSize(20, 20);
    auto* hidden = new QCheckBox;
    for (QWidget* widget : std::initializer_list<QWidget*>{withText, iconOnly, named, pointing, painted, hidden})
        column->addWidget(widget);
    root.show();
    hidden->hide();
    QApplication::processEvents();

    const QStringList lines = Pressables::unnamed(&root);
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("QToolButton \"grid\" in QWidget Button"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("QWidget "))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral(" Grouping at "))) << lines[2].toStdString();
}

TEST(PressableNames, EveryScreenNamesEveryControlItOffers) {
    test::ensureApp();
    QStringList faults;
    for (const Screen& screen : ScreenCatalog::screens()) {
        std::unique_ptr<QWidget> page(ScreenCatalog::build(screen, ColorScheme::light));
        page->show();
        for (int round = 0; round < 4; ++round) QApplication::processEvents();
        for (const QString& line : Pressables::unnamed(page.get())) faults << screen.name + ": " + line;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " pressable controls without a name:\n"
                                  << faults.join('\n').toStdString();
}

}  // namespace
}  // namespace pressableNamesTest
}  // namespace vantry::fit

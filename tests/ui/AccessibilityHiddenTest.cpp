#include "KitTesting.h"

#include "ui/views/AccessibilityHidden.h"

#include <QAccessible>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vantry {
namespace accessibilityHiddenTest {
namespace {

// Names itself while being made, as some kit pictures do: Qt may make and
// keep its interface for the notice of the change.
class NamedAtBirth : public QPushButton {
public:
    NamedAtBirth() { setAccessibleName(QStringLiteral("picture")); }
};

TEST(AccessibilityHidden, AHiddenWidgetReadsInvisibleWhetherOrNotItsInterfaceWasMadeBefore) {
    test::ensureApp();
    const struct {
        const char* name;
        bool namedAtBirth;
        bool interfaceMadeFirst;
    } cases[] = {
        {"a plain button", false, false},
        {"a plain button already read", false, true},
        {"a button named while made", true, false},
        {"a button named while made and read", true, true},
    };
    for (const auto& each : cases) {
        QWidget holder;
        auto* column = new QVBoxLayout(&holder);
        QPushButton* button = each.namedAtBirth ? new NamedAtBirth : new QPushButton(QStringLiteral("Open"));
        auto* inside = new QPushButton(QStringLiteral("Inside"), button);
        (void)inside;
        column->addWidget(button);
        if (each.interfaceMadeFirst) {
            ASSERT_NE(QAccessible::queryAccessibleInterface(button), nullptr);
        }
        hideFromAccessibility(button);
        holder.show();
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(read, nullptr) << each.name;
        EXPECT_TRUE(read->state().invisible) << each.name;
        EXPECT_EQ(read->childCount(), 0) << each.name;
        EXPECT_TRUE(isHiddenFromAccessibility(button)) << each.name;
        // The holder still reaches it, as one invisible element.
        QAccessibleInterface* parent = QAccessible::queryAccessibleInterface(&holder);
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->indexOfChild(read), 0) << each.name;
    }
}

}  // namespace
}  // namespace accessibilityHiddenTest
}  // namespace vantry

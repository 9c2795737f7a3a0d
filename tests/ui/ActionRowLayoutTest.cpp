#include "KitTesting.h"

#include "ui/views/ActionRowLayout.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace vantry {
namespace actionRowLayoutTest {
namespace {

// A button-sized box of a set ideal size.
class Box final : public QWidget {
public:
    explicit Box(QSize ideal) : ideal_(ideal) {}
    QSize sizeHint() const override { return ideal_; }
    QSize minimumSizeHint() const override { return {40, ideal_.height()}; }

private:
    QSize ideal_;
};

// Two buttons 120 and 190 wide, 8 apart, in a bar padded 20 at the sides and
// 12 above and below: one line from 358 wide, else one above the other
// across the bar, so neither title loses its end.
TEST(ActionRowLayout, OneLineWhileBothFitElseStackedAcrossTheBar) {
    const struct {
        const char* name;
        int width;
        bool leadingShown;
        bool stacks;
        QRect leading, trailing;
        int height;
    } cases[] = {
        {"wide: leading at the start, trailing at the end", 600, true, false, {20, 12, 120, 30}, {390, 12, 190, 30}, 54},
        {"exactly wide enough", 358, true, false, {20, 12, 120, 30}, {148, 12, 190, 30}, 54},
        {"one pixel short: stacked", 357, true, true, {20, 12, 317, 30}, {20, 50, 317, 30}, 92},
        {"a narrow column", 260, true, true, {20, 12, 220, 30}, {20, 50, 220, 30}, 92},
        {"the leading button absent: the other alone fits", 240, false, false, {}, {30, 12, 190, 30}, 54},
    };
    test::ensureApp();
    for (const auto& c : cases) {
        QWidget bar;
        auto* line = new ActionRowLayout(8, &bar);
        line->setContentsMargins(20, 12, 20, 12);
        auto* leading = new Box({120, 30});
        auto* trailing = new Box({190, 30});
        line->addLeading(leading);
        line->addTrailing(trailing);
        leading->setVisible(c.leadingShown);
        EXPECT_EQ(line->stacks(c.width), c.stacks) << c.name;
        EXPECT_EQ(line->heightForWidth(c.width), c.height) << c.name;
        bar.resize(c.width, line->heightForWidth(c.width));
        bar.show();
        QApplication::processEvents();
        if (c.leadingShown) {
            EXPECT_EQ(leading->geometry(), c.leading) << c.name;
        }
        EXPECT_EQ(trailing->geometry(), c.trailing) << c.name;
        // It asks only for its widest button's least width, so a narrow column holds it.
        EXPECT_EQ(line->minimumSize().width(), 40 + 40) << c.name;
    }
}

}  // namespace
}  // namespace actionRowLayoutTest
}  // namespace vantry

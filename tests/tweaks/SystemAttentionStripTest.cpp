#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"

#include "tweaks/views/SystemAttentionStrip.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace vantry {
namespace systemAttentionStripTest {
namespace {

SystemFinding findingOf(SystemGroup group, std::string summary) {
    std::string evidence = "read: " + summary;
    return SystemFinding{group, FindingSeverity::medium, std::move(summary), std::move(evidence)};
}

TEST(SystemAttentionStripTest, NothingToShowTakesNoSpace) {
    test::ensureApp();
    QWidget holder;
    SystemAttentionStrip strip({}, [](SystemGroup) { FAIL() << "nothing to select"; }, &holder);
    holder.show();
    QApplication::processEvents();
    EXPECT_FALSE(strip.isVisible());
    EXPECT_FALSE(strip.header());
    EXPECT_TRUE(strip.rows().empty());
}

TEST(SystemAttentionStripTest, EachRowHandsBackItsGroupOnceWhereverItIsClicked) {
    test::ensureApp();
    struct Case {
        std::vector<SystemFinding> findings;
        const char* header;
    };
    const std::vector<Case> cases{
        {{findingOf(SystemGroup::keyboard, "Key repeat is off")}, "1 thing needs attention"},
        {{findingOf(SystemGroup::dock, "The panel hides slowly"), findingOf(SystemGroup::dock, "Recent apps pile up"),
          findingOf(SystemGroup::dock, "Magnification is huge")},
         "3 things need attention"},
    };
    for (const Case& c : cases) {
        std::vector<SystemGroup> selected;
        SystemAttentionStrip strip(c.findings, [&](SystemGroup group) { selected.push_back(group); });
        strip.resize(520, strip.sizeHint().height());
        strip.show();
        QApplication::processEvents();
        ASSERT_TRUE(strip.header());
        EXPECT_EQ(strip.header()->text(), QString::fromUtf8(c.header));
        ASSERT_EQ(strip.rows().size(), c.findings.size());
        for (std::size_t index = 0; index < c.findings.size(); ++index) {
            SystemAttentionRow* row = strip.rows()[index];
            EXPECT_EQ(row->toolTip(), QString::fromStdString(c.findings[index].evidence));
            EXPECT_TRUE(test::findText(row, QString::fromStdString(c.findings[index].summary)));
            // Well past the summary, short of the chevron.
            QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 40, row->height() / 2));
        }
        EXPECT_EQ(selected.size(), c.findings.size());
        for (std::size_t index = 0; index < selected.size(); ++index) EXPECT_EQ(selected[index], c.findings[index].group);
    }
    EXPECT_EQ(systemGroupLabel(SystemGroup::finder), "Files");
    EXPECT_EQ(SystemFinding(findingOf(SystemGroup::dialogs, "Save dialogs start small")).id(),
              "dialogs.Save dialogs start small");
}

}  // namespace
}  // namespace systemAttentionStripTest
}  // namespace vantry

#include "quicktools/views/QuickActionSheet.h"
#include "files/views/QuickActionsButton.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/views/DetailSheetActions.h"
#include "ui/views/DetailSheetSlots.h"
#include "ui/views/HoldToConfirmButton.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace quickActionSheetTest {
namespace {

// The section headings of a sheet, top to bottom.
QStringList sections(const QuickActionSheet& sheet) {
    QStringList labels;
    for (const DetailSheetSection* section : sheet.findChildren<DetailSheetSection*>()) {
        labels << section->heading()->text();
    }
    return labels;
}

QuickActionSheetContent base() {
    QuickActionSheetContent content;
    content.title = "Login Items";
    content.hero = "Three apps start with you";
    content.about = "They slow the start a little.";
    return content;
}

class QuickActionSheetTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
};

TEST_F(QuickActionSheetTest, SectionsAppearOnlyWithWhatTheyNeed) {
    const auto noop = [] {};
    const QuickActionSheetContent::Item item{"a", "Alpha", std::nullopt, std::string("hidden value"), std::nullopt,
                                             std::nullopt, {}};
    struct Case {
        const char* name;
        std::function<void(QuickActionSheetContent&)> fill;
        QStringList sections;
        bool fixButton = false;
        bool link = false;
    };
    const std::vector<Case> cases{
        {"nothing optional", [](auto&) {}, {"About login items"}},
        {"items without a label", [&](auto& c) { c.items = {item}; }, {"About login items"}},
        {"a label without items", [](auto& c) { c.itemsLabel = "Counted"; }, {"About login items"}},
        {"items and their label", [&](auto& c) { c.items = {item}; c.itemsLabel = "Counted"; },
         {"Counted", "About login items"}},
        {"an action without its label shows the outcome as text",
         [&](auto& c) { c.action = noop; c.outcome = "Turns them off."; }, {"Quick fix", "About login items"}},
        {"a label without an action and no outcome", [](auto& c) { c.actionLabel = "Fix"; }, {"About login items"}},
        {"action, label and an empty outcome", [&](auto& c) { c.action = noop; c.actionLabel = "Fix"; },
         {"Quick fix", "About login items"}, true},
        {"a link title without a link", [](auto& c) { c.linkTitle = "Open"; }, {"About login items"}},
        {"a link without its title", [&](auto& c) { c.link = noop; }, {"About login items"}},
        {"a link and its title", [&](auto& c) { c.link = noop; c.linkTitle = "Open"; }, {"About login items"}, false,
         true},
        {"the caller's note label", [](auto& c) { c.aboutLabel = "Why"; }, {"Why"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuickActionSheetContent content = base();
        c.fill(content);
        QuickActionSheet sheet(content);
        EXPECT_EQ(sections(sheet), c.sections);
        EXPECT_EQ(sheet.actionControl() != nullptr, c.fixButton);
        EXPECT_EQ(sheet.findChild<DetailSheetLink*>() != nullptr, c.link);
        EXPECT_FALSE(test::findText(&sheet, "hidden value"));
    }
}

TEST_F(QuickActionSheetTest, ItemsKeepTheirOrderAndTheFixIsAPlainPress) {
    int fixed = 0;
    int opened = 0;
    QuickActionSheetContent content = base();
    content.title = "Über Caches";
    content.itemsLabel = "Counted";
    for (const char* name : {"Zeta", "Alpha", "Mu"}) content.items.push_back({name, name, {}, {}, {}, {}, {}});
    content.actionLabel = "Turn Off";
    content.outcome = "You can turn them on again.";
    content.action = [&] { ++fixed; };
    content.linkTitle = "Open Startup";
    content.link = [&] { ++opened; };
    QuickActionSheet sheet(content);
    sheet.resize(480, 700);
    sheet.show();

    QStringList subjects;
    for (const QString& text : test::shownTexts(&sheet)) {
        if (text == "Zeta" || text == "Alpha" || text == "Mu") subjects << text;
    }
    EXPECT_EQ(subjects, (QStringList{"Zeta", "Alpha", "Mu"}));
    // Every letter of the title goes to lower case.
    EXPECT_EQ(QuickActionSheet::aboutLabel(content), "About über caches");
    EXPECT_TRUE(test::findText(&sheet, "You can turn them on again."));

    ASSERT_TRUE(sheet.actionControl());
    EXPECT_FALSE(qobject_cast<HoldToConfirmButton*>(sheet.actionControl()));
    test::click(sheet.actionControl());
    EXPECT_EQ(fixed, 1);
    test::click(sheet.findChild<DetailSheetLink*>()->findChild<QAbstractButton*>());
    EXPECT_EQ(opened, 1);
}

TEST_F(QuickActionSheetTest, TheFileButtonOffersShowInFilesForItsPath) {
    std::vector<std::string> revealed;
    QuickActionsButton button("", "More…", nullptr, [&](const std::string& path) { revealed.push_back(path); });
    button.show();
    test::click(&button);
    EXPECT_FALSE(button.menu());  // no path, no menu

    button.setPath("/home/u/Documents/report.pdf");
    test::click(&button);
    ASSERT_TRUE(button.menu());
    QStringList titles;
    for (const QAction* action : button.menu()->actions()) titles << action->text();
    EXPECT_EQ(titles, QStringList{"Show in Files"});
    EXPECT_EQ(button.menu()->pos(), button.mapToGlobal(QPoint(0, button.height() + QuickActionsButton::kMenuGap)));
    button.menu()->actions().front()->trigger();
    EXPECT_EQ(revealed, std::vector<std::string>{"/home/u/Documents/report.pdf"});
}

}  // namespace
}  // namespace quickActionSheetTest
}  // namespace vantry

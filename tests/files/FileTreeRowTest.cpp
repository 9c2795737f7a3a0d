#include "files/views/FileTreeGutter.h"
#include "files/views/FileTreeRow.h"
#include "files/views/TreeBranch.h"
#include "platform/SystemRoot.h"
#include "ui/KitTesting.h"
#include "ui/views/Checkbox.h"
#include "ui/views/KitText.h"
#include "ui/views/RowActionButton.h"
#include "ui/views/TrailingMetrics.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace fileTreeRowTest {
namespace {

class TreeRows : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
    test::ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = true}};
};

// A row whose actions are recorded.
struct RecordedRow {
    int toggles = 0;
    std::vector<std::string> revealed;
    std::vector<std::string> copied;
    std::unique_ptr<FileTreeRow> row;

    explicit RecordedRow(FileTreeRow::Item item) {
        row = std::make_unique<FileTreeRow>(
            std::move(item),
            FileTreeRow::Actions{[this] { ++toggles; }, [this](const std::string& path) { revealed.push_back(path); },
                                 [this](const std::string& text) { copied.push_back(text); }});
        row->resize(640, FileTreeRow::kHeight);
        row->show();
        QApplication::processEvents();
    }
};

FileTreeRow::Item cacheItem() {
    return {.title = "Caches",
            .detail = "3 folders",
            .path = homeFolder() + "/.cache/org.example.Editor",
            .symbol = "folder",
            .sizeBytes = 12'345'678,
            .selected = true};
}

void hover(QWidget* widget, bool inside) {
    if (inside) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
    }
}

TEST_F(TreeRows, TappingTogglesOnlyAnEnabledRow) {
    const struct {
        bool enabled;
        int toggles;
    } cases[] = {{true, 1}, {false, 0}};
    for (const auto& c : cases) {
        FileTreeRow::Item item = cacheItem();
        item.enabled = c.enabled;
        item.lockedHelp = QStringLiteral("Vantry keeps this folder.");
        RecordedRow recorded(item);
        // A tap on the title, away from the checkbox, counts for the whole row.
        QTest::mouseClick(recorded.row->titleText(), Qt::LeftButton);
        EXPECT_EQ(recorded.toggles, c.toggles) << c.enabled;
        EXPECT_EQ(recorded.row->checkbox()->isLocked(), !c.enabled);
        EXPECT_EQ(recorded.row->checkbox()->toolTip(),
                  c.enabled ? QString() : QStringLiteral("Vantry keeps this folder."));
        EXPECT_EQ(recorded.row->checkbox()->state(), CheckState::on);  // the owner changes it, not the row
    }
    RecordedRow recorded(cacheItem());
    QTest::mouseClick(recorded.row->checkbox(), Qt::LeftButton);
    EXPECT_EQ(recorded.toggles, 1);
}

TEST_F(TreeRows, DetailAndBadgeAppearOnlyWhenGivenAndTheSizeKeepsItsPlace) {
    FileTreeRow::Item plain = cacheItem();
    plain.detail.reset();
    FileTreeRow::Item marked = cacheItem();
    marked.badge = QStringLiteral("in use");
    RecordedRow bare(plain);
    RecordedRow badged(marked);

    EXPECT_EQ(bare.row->detailText(), nullptr);
    EXPECT_EQ(bare.row->dotText(), nullptr);
    EXPECT_EQ(bare.row->badge(), nullptr);
    ASSERT_NE(badged.row->detailText(), nullptr);
    EXPECT_EQ(badged.row->dotText()->text(), QStringLiteral("·"));
    EXPECT_EQ(badged.row->detailText()->text(), QStringLiteral("3 folders"));
    ASSERT_NE(badged.row->badge(), nullptr);
    EXPECT_TRUE(badged.row->badge()->isVisible());

    for (FileTreeRow* row : {bare.row.get(), badged.row.get()}) {
        EXPECT_EQ(row->metrics()->geometry().right() + 1, row->width() - FileTreeRow::kPaddingX);
        EXPECT_EQ(row->checkbox()->geometry().left(), FileTreeRow::kPaddingX);
        EXPECT_EQ(row->height(), FileTreeRow::kHeight);
        EXPECT_EQ(row->metrics()->bytesText(), bare.row->metrics()->bytesText());
    }
    EXPECT_EQ(bare.row->titleText()->text(), QStringLiteral("Caches"));
}

TEST_F(TreeRows, CopyPathGivesTheTildeFormAndShowInFinderTheFullPath) {
    RecordedRow recorded(cacheItem());
    FileTreeRow& row = *recorded.row;
    const std::string full = homeFolder() + "/.cache/org.example.Editor";
    EXPECT_EQ(row.pathText()->text(), QStringLiteral("~/.cache/org.example.Editor"));

    // The context menu, in its order.
    const QList<QAction*> menu = row.actions();
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu[0]->text(), QStringLiteral("Show in Files"));
    EXPECT_EQ(menu[1]->text(), QStringLiteral("Copy Path"));
    EXPECT_EQ(row.contextMenuPolicy(), Qt::ActionsContextMenu);
    menu[0]->trigger();
    menu[1]->trigger();

    // The two named accessibility actions.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&row);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::Button);
    QAccessibleActionInterface* actions = element->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QStringLiteral("Show in Files")));
    EXPECT_TRUE(actions->actionNames().contains(QStringLiteral("Copy Path")));
    actions->doAction(QStringLiteral("Show in Files"));
    actions->doAction(QStringLiteral("Copy Path"));

    EXPECT_EQ(recorded.revealed, (std::vector<std::string>{full, full}));
    EXPECT_EQ(recorded.copied,
              (std::vector<std::string>{"~/.cache/org.example.Editor", "~/.cache/org.example.Editor"}));
    EXPECT_EQ(recorded.toggles, 0);

    // A path outside the home folder is shown and copied as it is.
    FileTreeRow::Item outside = cacheItem();
    outside.path = "/opt/editor/cache";
    RecordedRow other(outside);
    EXPECT_EQ(other.row->shownPath(), QStringLiteral("/opt/editor/cache"));
}

TEST_F(TreeRows, HoverButtonsWorkOnlyWhileThePointerIsOverTheRow) {
    RecordedRow recorded(cacheItem());
    FileTreeRow& row = *recorded.row;
    hover(&row, false);  // wherever an earlier test left the pointer
    EXPECT_FALSE(row.isHovering());
    EXPECT_EQ(row.hoverButtonsOpacity(), 0);
    EXPECT_EQ(row.revealButton()->toolTip(), QStringLiteral("Show in Files"));
    EXPECT_EQ(row.copyButton()->toolTip(), QStringLiteral("Copy Path"));

    // Away from the row the buttons are not there for the pointer.
    const QPoint where = row.revealButton()->mapTo(&row, row.revealButton()->rect().center());
    EXPECT_NE(row.childAt(where), row.revealButton());
    EXPECT_NE(row.childAt(row.copyButton()->mapTo(&row, row.copyButton()->rect().center())), row.copyButton());

    hover(&row, true);
    EXPECT_TRUE(row.isHovering());
    EXPECT_EQ(row.hoverButtonsOpacity(), 1);
    EXPECT_EQ(row.childAt(where), row.revealButton());
    QTest::mouseClick(row.revealButton(), Qt::LeftButton);
    QTest::mouseClick(row.copyButton(), Qt::LeftButton);
    EXPECT_EQ(recorded.revealed, (std::vector<std::string>{homeFolder() + "/.cache/org.example.Editor"}));
    EXPECT_EQ(recorded.copied, (std::vector<std::string>{"~/.cache/org.example.Editor"}));

    hover(&row, false);
    EXPECT_FALSE(row.isHovering());
    EXPECT_EQ(row.hoverButtonsOpacity(), 0);
    EXPECT_NE(row.childAt(where), row.revealButton());
}

TEST_F(TreeRows, HoverButtonsEaseInUnlessMotionIsReduced) {
    test::ScopedAppOverrides moving{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = false}};
    RecordedRow recorded(cacheItem());
    hover(recorded.row.get(), true);
    EXPECT_LT(recorded.row->hoverButtonsOpacity(), 1);
    EXPECT_TRUE(recorded.row->isHovering());
}

TEST_F(TreeRows, GutterPlacesTheStemAndTheBranch) {
    const struct {
        int depth;
        bool continues, last;
        std::optional<double> stemX;
        double branchX;
    } cases[] = {
        {1, true, false, std::nullopt, 25},
        {1, false, true, std::nullopt, 25},
        {2, true, false, 25, 49},
        {2, false, true, std::nullopt, 49},
        {2, true, true, 25, 49},
    };
    for (const auto& c : cases) {
        std::unique_ptr<FileTreeGutter> gutter(FileTreeRow::gutter(c.depth, c.continues, c.last));
        gutter->resize(100, FileTreeRow::kHeight);
        const auto stem = gutter->stemRect();
        EXPECT_EQ(stem.has_value(), c.stemX.has_value()) << c.depth << c.continues;
        if (stem && c.stemX) {
            EXPECT_EQ(*stem, QRectF(*c.stemX, 0, 1, FileTreeRow::kHeight));
        }
        EXPECT_EQ(gutter->branchFrame(), QRectF(c.branchX, 0, 15, FileTreeRow::kHeight));
        EXPECT_EQ(gutter->isLast(), c.last);
        EXPECT_TRUE(gutter->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
}

TEST_F(TreeRows, BranchIsATeeOrAnElbowWithItsCorner) {
    using Element = QPainterPath::ElementType;
    struct Point {
        Element type;
        double x, y;
    };
    const struct {
        QRectF frame;
        bool last;
        std::vector<Point> points;
    } cases[] = {
        {QRectF(0, 0, 15, 44), false,
         {{Element::MoveToElement, 0.5, 0},
          {Element::LineToElement, 0.5, 44},
          {Element::MoveToElement, 0.5, 22},
          {Element::LineToElement, 15, 22}}},
        // A frame of odd height: the middle 22.5 rounds away from zero to 23.
        {QRectF(49, 0, 15, 45), true,
         {{Element::MoveToElement, 49.5, 0},
          {Element::LineToElement, 49.5, 17},
          {Element::CurveToElement, 49.5, 17 + 4},  // the quadratic's first cubic control: 2/3 of the way to (x, y)
          {Element::CurveToDataElement, 49.5 + 2, 23},
          {Element::CurveToDataElement, 55.5, 23},
          {Element::LineToElement, 64, 23}}},
    };
    for (const auto& c : cases) {
        const QPainterPath path = TreeBranch{c.last, 6}.path(c.frame);
        ASSERT_EQ(path.elementCount(), static_cast<int>(c.points.size())) << c.last;
        for (int index = 0; index < path.elementCount(); ++index) {
            const auto& expected = c.points[static_cast<std::size_t>(index)];
            EXPECT_EQ(path.elementAt(index).type, expected.type) << index;
            EXPECT_NEAR(path.elementAt(index).x, expected.x, 1e-9) << index;
            EXPECT_NEAR(path.elementAt(index).y, expected.y, 1e-9) << index;
        }
    }
}

}  // namespace
}  // namespace fileTreeRowTest
}  // namespace vantry

#include "KitTesting.h"

#include "ui/DesignTokens.h"
#include "ui/views/IconSegmentBar.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"
#include "ui/views/PageSectionHeader.h"
#include "ui/views/ReadoutRow.h"
#include "ui/views/RescanButton.h"
#include "ui/views/SegmentBar.h"
#include "ui/views/Spinner.h"
#include "ui/views/SymbolGlyph.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace sectionsTest {
namespace {

class Sections : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
    test::ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = true}};
};

enum class Sort { name, size, date };

TEST_F(Sections, SegmentBarWritesPickedValuesAndShowsLabelsVerbatim) {
    Sort sort = Sort::size;
    int writes = 0;
    Binding<Sort> binding{[&] { return sort; },
                          [&](Sort value) {
                              sort = value;
                              ++writes;
                          }};
    SegmentBar<Sort> bar(QStringLiteral("Sort by"),
                         {{QStringLiteral("Name"), Sort::name},
                          {QStringLiteral("Cancel"), Sort::size},
                          {QStringLiteral("Date"), Sort::date}},
                         binding);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_EQ(bar.selected(), 1);
    EXPECT_EQ(bar.labels(), (QStringList{"Name", "Cancel", "Date"}));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&bar)->text(QAccessible::Name), "Sort by");
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.segmentRect(2).center().toPoint());
    EXPECT_EQ(sort, Sort::date);
    EXPECT_EQ(bar.selected(), 2);
    EXPECT_EQ(writes, 1);
    sort = Sort::name;  // from outside
    bar.refresh();
    EXPECT_EQ(bar.selected(), 0);
}

class IconBar : public Sections {
protected:
    std::unique_ptr<IconSegmentBar<Sort>> make(std::vector<IconSegmentBar<Sort>::Item> items) {
        auto bar = std::make_unique<IconSegmentBar<Sort>>(QStringLiteral("View"), std::move(items),
                                                          Binding<Sort>{[this] { return sort; },
                                                                        [this](Sort value) {
                                                                            sort = value;
                                                                            ++writes;
                                                                        }},
                                                          tokens::brand2);
        bar->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
        return bar;
    }

    static std::vector<IconSegmentBar<Sort>::Item> threeItems() {
        return {{"list.bullet", QStringLiteral("List"), Sort::name},
                {"square.grid.2x2", QStringLiteral("Grid"), Sort::size},
                {"checklist", QStringLiteral("Recent"), Sort::date}};
    }

    Sort sort = Sort::name;
    int writes = 0;
};

TEST_F(IconBar, SizesFollowTheSegmentCount) {
    for (int n : {0, 1, 3}) {
        auto items = threeItems();
        items.resize(static_cast<std::size_t>(n));
        auto bar = make(items);
        EXPECT_EQ(bar->width(), 34 * n + 2 * std::max(n - 1, 0) + 6) << n;
        EXPECT_EQ(bar->height(), 30);
        for (IconSegment* segment : bar->segments()) EXPECT_EQ(segment->size(), QSize(34, 24));
    }
}

TEST_F(IconBar, ClicksAndOutsideChangesMoveTheThumbAndTheWhiteInk) {
    auto bar = make(threeItems());
    EXPECT_EQ(bar->thumbRect(), IconSegmentStrip::segmentRect(0));
    EXPECT_EQ(bar->whiteness(0), 1);
    EXPECT_EQ(bar->whiteness(1), 0);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bar.get())->text(QAccessible::Value), "List");
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(bar->segments()[0])->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(bar->segments()[1])->state().selected);
    EXPECT_EQ(bar->segments()[2]->toolTip(), "Recent");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bar->segments()[2])->text(QAccessible::Name), "Recent");

    QTest::mouseClick(bar->segments()[2], Qt::LeftButton);
    EXPECT_EQ(sort, Sort::date);
    EXPECT_EQ(bar->selected(), 2);
    EXPECT_EQ(bar->thumbRect(), IconSegmentStrip::segmentRect(2));  // at once under Reduce Motion
    QTest::mouseClick(bar->segments()[2], Qt::LeftButton);
    EXPECT_EQ(writes, 2);  // the selected segment writes its value again
    EXPECT_EQ(bar->thumbRect(), IconSegmentStrip::segmentRect(2));

    const test::ScopedAppOverrides motion(EnvironmentOverrides{.reduceMotion = false});
    sort = Sort::name;
    bar->refresh();
    ASSERT_TRUE(bar->thumbMotion().isAnimating());
    EXPECT_EQ(bar->thumbMotion().animation().timing(), AnimationSpec::spring(0.25, 1.0));
    bar->thumbMotion().animation().setCurrentTime(40);
    const QRectF between = bar->thumbRect();
    EXPECT_GT(between.left(), IconSegmentStrip::segmentRect(0).left());
    EXPECT_LT(between.left(), IconSegmentStrip::segmentRect(2).left());
    EXPECT_GT(bar->whiteness(0) + bar->whiteness(1) + bar->whiteness(2), 0);
    EXPECT_LT(bar->whiteness(0), 1);
    bar->thumbMotion().animation().setCurrentTime(bar->thumbMotion().animation().duration());
    EXPECT_EQ(bar->thumbRect(), IconSegmentStrip::segmentRect(0));
}

TEST_F(IconBar, ASelectionNoItemHasShowsNoThumb) {
    auto items = threeItems();
    items.pop_back();
    sort = Sort::date;
    auto bar = make(items);
    EXPECT_EQ(bar->selected(), -1);
    EXPECT_TRUE(bar->thumbRect().isEmpty());
    for (int i = 0; i < 2; ++i) EXPECT_EQ(bar->whiteness(i), 0);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bar.get())->text(QAccessible::Value), "");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bar.get())->text(QAccessible::Name), "View");
}

TEST_F(Sections, HeaderRegistersAndDetailLayout) {
    const struct {
        PageSectionRegister reg;
        double size, tracking;
        ColorToken ink;
    } registers[] = {{PageSectionRegister::page, 15, -0.075, tokens::inkBody},
                     {PageSectionRegister::band, 17, -0.17, tokens::inkLabel}};
    for (const auto& r : registers) {
        for (std::optional<QString> detail : {std::optional<QString>(), std::optional<QString>(QString()),
                                              std::optional<QString>(QStringLiteral("Items Vantry found"))}) {
            QWidget window;
            auto* leading = new QWidget;
            leading->setFixedSize(16, 16);
            auto* trailing = new QWidget;
            trailing->setFixedSize(60, 24);
            auto* header = new PageSectionHeader(QStringLiteral("Leftovers"), r.reg, detail, leading, trailing);
            (new QVBoxLayout(&window))->addWidget(header);
            window.resize(400, 80);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

            KitText* title = header->titleLabel();
            EXPECT_EQ(title->drawnFont().pixelSize(), r.size);
            EXPECT_EQ(title->drawnFont().weight(), QFont::DemiBold);
            EXPECT_NEAR(title->drawnFont().letterSpacing(), r.tracking, 1.0 / 64);  // Qt keeps 1/64 pixel
            EXPECT_EQ(QAccessible::queryAccessibleInterface(title)->role(), QAccessible::Heading);
            EXPECT_EQ(trailing->geometry().right(), header->width() - 1 - 2);
            EXPECT_EQ(leading->x(), 2);
            EXPECT_GE(trailing->x() - (title->x() + title->width()), 16);
            if (detail) {
                ASSERT_TRUE(header->detailLabel());
                EXPECT_EQ(header->detailLabel()->y() - (title->y() + title->height()), 3);
                EXPECT_EQ(header->detailLabel()->drawnFont().pixelSize(), 13);
                EXPECT_EQ(leading->y() - title->y(), 2);  // level with the title's first line
                EXPECT_EQ(trailing->y(), title->y());     // top aligned
            } else {
                EXPECT_FALSE(header->detailLabel());
                EXPECT_EQ(leading->geometry().center().y(), header->rect().center().y());
                EXPECT_EQ(trailing->geometry().center().y(), header->rect().center().y());
            }
        }
    }
}

// A column with room to spare gives a header the height of its lines, no
// more: its detail may wrap, its trailing slot may be the taller part.
TEST_F(Sections, AHeaderTakesTheHeightItsLinesNeedInATallColumn) {
    const QString longDetail = QStringLiteral("Vantry saw each one go, and it waits a while before it offers what they left");
    const struct {
        const char* name;
        std::optional<QString> detail;
        int width;
        int trailingHeight;
    } cases[] = {
        {"a title alone", std::nullopt, 400, 0},
        {"a title and its detail", QStringLiteral("Vantry saw each one go"), 400, 0},
        {"a detail that wraps", longDetail, 200, 0},
        {"a trailing slot taller than the lines", QStringLiteral("Vantry saw each one go"), 400, 60},
    };
    for (const auto& c : cases) {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        QWidget* trailing = nullptr;
        if (c.trailingHeight > 0) {
            trailing = new QWidget;
            trailing->setFixedSize(40, c.trailingHeight);
        }
        auto* header = new PageSectionHeader(QStringLiteral("Apps you removed"), PageSectionRegister::page, c.detail,
                                             nullptr, trailing);
        auto* below = new QWidget;
        below->setFixedHeight(20);
        column->addWidget(header);
        column->addWidget(below);
        column->addStretch();
        window.resize(c.width, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        EXPECT_EQ(header->height(), header->heightForWidth(c.width)) << c.name;
        EXPECT_EQ(below->y(), header->height()) << c.name;
        const QWidget* last = header->detailLabel() ? static_cast<QWidget*>(header->detailLabel()) : header->titleLabel();
        EXPECT_LE(last->geometry().bottom(), header->height() - 1) << c.name << ": the lines fit";
        if (header->detailLabel()) {
            const int lines = header->detailLabel()->height() / QFontMetrics(header->detailLabel()->drawnFont()).lineSpacing();
            EXPECT_EQ(lines > 1, c.width < 300) << c.name;
        }
        if (trailing) {
            EXPECT_GE(header->height(), c.trailingHeight) << c.name;
        }
    }
}

TEST_F(Sections, ReadoutRowsLineUpTheirTextsAndReadAsOneElement) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* plain = new ReadoutRow("trash", tokens::red, QStringLiteral("Moves the app to the Trash"));
    auto* twoPart =
        new ReadoutRow("externaldrive", tokens::brand2, QStringLiteral("Frees 1.2 GB"), QStringLiteral("on this Mac"));
    column->addWidget(plain);
    column->addWidget(twoPart);
    window.resize(420, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(plain->textLabel()->x(), twoPart->textLabel()->x());
    EXPECT_EQ(plain->glyph()->width(), 16);
    EXPECT_EQ(plain->textLabel()->x() - plain->glyph()->geometry().right() - 1, 12);
    EXPECT_FALSE(plain->trailingLabel());
    ASSERT_TRUE(twoPart->trailingLabel());
    EXPECT_EQ(twoPart->trailingLabel()->x() - twoPart->textLabel()->geometry().right() - 1, 12);
    // The room a wide row leaves lies after the texts: the main phrase's
    // box is as wide as its words, so the trailing one follows them 12 on.
    const QFontMetrics words(twoPart->textLabel()->font());
    EXPECT_LE(twoPart->textLabel()->width(), words.horizontalAdvance(QStringLiteral("Frees 1.2 GB")) + 2);
    EXPECT_EQ(twoPart->trailingLabel()->y(), twoPart->textLabel()->y());
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(twoPart);
    EXPECT_EQ(row->text(QAccessible::Name), "Frees 1.2 GB, on this Mac");
    EXPECT_EQ(row->childCount(), 0);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(plain)->text(QAccessible::Name), "Moves the app to the Trash");

    // A row narrower than its sentence wraps it rather than cutting it.
    window.resize(150, 200);
    QTest::qWait(1);
    window.layout()->activate();
    EXPECT_LE(plain->geometry().right(), window.width());
    EXPECT_GT(plain->textLabel()->height(), words.height() * 3 / 2) << "the sentence keeps one line";
}

TEST_F(Sections, RescanButtonSpinsAndRefusesWhileScanning) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    int presses = 0;
    auto* iconOnly = new RescanButton(false, QStringLiteral("Scan again"), std::nullopt, "arrow.clockwise",
                                      [&presses] { ++presses; });
    auto* labelled = new RescanButton(true, QStringLiteral("Check for updates"), QStringLiteral("Check"),
                                      "arrow.triangle.2.circlepath", [&presses] { ++presses; });
    row->addWidget(iconOnly);
    row->addWidget(labelled);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(iconOnly->toolTip(), "Scan again");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(iconOnly)->text(QAccessible::Name), "Scan again");
    EXPECT_EQ(iconOnly->size(), QSize(16 + 16, 16 + 16));  // the 16-pixel symbol box padded by 8
    EXPECT_FALSE(iconOnly->caption());
    QTest::mouseClick(iconOnly, Qt::LeftButton);
    EXPECT_EQ(presses, 1);

    // A scan starts and ends every few seconds: the swap asks the row
    // around the button for no new layout.
    struct LayoutRequests : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::LayoutRequest) ++count;
            return false;
        }
    } requests;
    QCoreApplication::processEvents();
    window.installEventFilter(&requests);
    const QRect iconPlace = iconOnly->icon()->geometry();
    iconOnly->setScanning(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(requests.count, 0);
    EXPECT_FALSE(iconOnly->isEnabled());
    EXPECT_TRUE(iconOnly->spinner()->isVisible());
    EXPECT_FALSE(iconOnly->icon()->isVisible());
    EXPECT_EQ(iconOnly->spinner()->geometry(), iconPlace);
    EXPECT_EQ(iconOnly->size(), QSize(32, 32));
    QTest::mouseClick(iconOnly, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    iconOnly->setScanning(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(requests.count, 0);
    window.removeEventFilter(&requests);
    EXPECT_TRUE(iconOnly->icon()->isVisible());
    QTest::mouseClick(iconOnly, Qt::LeftButton);
    EXPECT_EQ(presses, 2);

    ASSERT_TRUE(labelled->caption());
    EXPECT_TRUE(labelled->caption()->isVisible());  // the caption stays while scanning
    EXPECT_EQ(labelled->caption()->text(), "Check");
    QTest::mouseClick(labelled, Qt::LeftButton);
    EXPECT_EQ(presses, 2);

    // A container that disables its controls keeps the button disabled after a scan.
    window.setEnabled(false);
    labelled->setScanning(false);
    EXPECT_FALSE(labelled->isEnabled());
    QTest::mouseClick(labelled, Qt::LeftButton);
    EXPECT_EQ(presses, 2);
    window.setEnabled(true);
    EXPECT_TRUE(labelled->isEnabled());
    QTest::mouseClick(labelled, Qt::LeftButton);
    EXPECT_EQ(presses, 3);
}

}  // namespace
}  // namespace sectionsTest
}  // namespace vantry

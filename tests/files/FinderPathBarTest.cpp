#include "files/views/FinderPathBar.h"
#include "files/views/FinderPathWalk.h"
#include "files/views/InlinePathName.h"
#include "ui/KitTesting.h"
#include "ui/views/Hairline.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitAnimation.h"
#include "ui/ColorMath.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitFonts.h"
#include "ui/views/MotionScope.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vantry {
namespace finderPathBarTest {
namespace {

class PathBar : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
    test::ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = true}};
};

std::vector<FinderPathStep> madeUpSteps(std::vector<double> widths) {
    std::vector<FinderPathStep> steps;
    std::string path;
    for (std::size_t index = 0; index < widths.size(); ++index) {
        path = index == 0 ? "/" : path + (path == "/" ? "" : "/") + "s" + std::to_string(index);
        steps.push_back({path, "s" + std::to_string(index), widths[index]});
    }
    return steps;
}

// The pointer moved to x over the walk (sent directly: a cursor left where
// an earlier test put it would not count as a move).
void movePointer(FinderPathWalk* walk, double x) {
    const QPointF at(x, walk->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, walk->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(walk, &move);
}

// A walk whose pointed step is stored and handed back, as the bar does.
struct PointedWalk {
    std::vector<std::optional<std::string>> reports;
    std::unique_ptr<FinderPathWalk> walk;

    explicit PointedWalk(std::vector<double> widths, double available) {
        walk = std::make_unique<FinderPathWalk>([this](std::optional<std::string> path) {
            reports.push_back(path);
            walk->setPointedAt(std::move(path));
        });
        walk->setSteps(madeUpSteps(std::move(widths)));
        walk->setAvailable(available);
        walk->resize(static_cast<int>(available), 20);
        walk->show();
    }

    void moveTo(int index) { movePointer(walk.get(), walk->stepRect(index).center().x()); }
};

TEST_F(PathBar, StepsOfARealPathCarryTheirNamesAndMeasuredWidths) {
    FinderPathBar::forgetNames();
    const std::vector<FinderPathStep> steps = FinderPathBar::steps("/usr/share/../share//doc");
    ASSERT_EQ(steps.size(), 4u);
    const std::vector<std::string> paths{"/", "/usr", "/usr/share", "/usr/share/doc"};
    const QFontMetricsF metrics(FinderPathWalk::nameFont());
    for (std::size_t index = 0; index < steps.size(); ++index) {
        EXPECT_EQ(steps[index].path, paths[index]);
        EXPECT_EQ(steps[index].width,
                  std::ceil(metrics.horizontalAdvance(QString::fromStdString(steps[index].name))) + 1);
    }
    EXPECT_FALSE(steps[0].name.empty());
    EXPECT_EQ(steps[1].name, "usr");
    EXPECT_EQ(steps[3].name, "doc");
    EXPECT_EQ(FinderPathWalk::nameFont().pixelSize(), 13);
}

TEST_F(PathBar, DisplayNameMemoEmptiesAtItsLimit) {
    FinderPathBar::forgetNames();
    for (std::size_t index = 0; index < FinderPathBar::kMemoLimit; ++index) {
        FinderPathBar::displayName("/nowhere/" + std::to_string(index));
    }
    EXPECT_EQ(FinderPathBar::rememberedNameCount(), FinderPathBar::kMemoLimit);
    EXPECT_EQ(FinderPathBar::displayName("/nowhere/3"), "3");
    EXPECT_EQ(FinderPathBar::rememberedNameCount(), FinderPathBar::kMemoLimit);
    EXPECT_EQ(FinderPathBar::displayName("/nowhere/new"), "new");
    EXPECT_EQ(FinderPathBar::rememberedNameCount(), 1u);
}

TEST_F(PathBar, WalkLaysOutItsPlanExactly) {
    PointedWalk pointed({40, 40, 40, 40, 40, 40}, 1000);
    FinderPathWalk& walk = *pointed.walk;
    // Every step named: each 9 + 16 + 5 + 40 + 9 wide, the row starting at -9.
    double x = -9;
    for (int index = 0; index < 6; ++index) {
        const QRectF rect = walk.stepRect(index);
        EXPECT_DOUBLE_EQ(rect.left(), x) << index;
        EXPECT_DOUBLE_EQ(rect.width(), 79) << index;
        EXPECT_EQ(walk.separatorCount(index), index == 0 ? 0 : 1);
        EXPECT_EQ(walk.shownName(index), QStringLiteral("s%1").arg(index));
        x += rect.width();
    }
    // The row's -9 at each end takes back what the outer paddings add.
    EXPECT_DOUBLE_EQ(x, FinderPathPlanner::planWidth(walk.plan(), std::vector<double>(6, 40)) + 9);
}

TEST_F(PathBar, WalkMarksLeftOutStepsWithADoubleChevron) {
    // Six steps and little room: the last candidate [0, 4, 5].
    PointedWalk pointed({60, 60, 60, 60, 60, 60}, 10);
    FinderPathWalk& walk = *pointed.walk;
    EXPECT_EQ(walk.plan().indexes, (std::vector<int>{0, 4, 5}));
    const struct {
        int index;
        int separators;
        bool shown;
    } cases[] = {{0, 0, true}, {1, 0, false}, {3, 0, false}, {4, 2, true}, {5, 1, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(walk.separatorCount(c.index), c.separators) << c.index;
        EXPECT_EQ(!walk.stepRect(c.index).isEmpty(), c.shown) << c.index;
    }
    EXPECT_TRUE(walk.shownName(0).isEmpty());
    EXPECT_EQ(walk.nameOpacity(0), 0);
    EXPECT_EQ(walk.stepRect(0).width(), 9 + 16 + 9);
}

TEST_F(PathBar, PointingAtAHiddenNameBringsItBackAndLeavingPutsItAway) {
    // At 265 the plan hides the names of steps 0 and 1; pointing at 0 gives
    // every named step 44.
    PointedWalk pointed({100, 40, 60, 60}, 265);
    FinderPathWalk& walk = *pointed.walk;
    ASSERT_EQ(walk.plan().named, (std::set<int>{2, 3}));
    pointed.moveTo(0);
    ASSERT_EQ(pointed.reports, (std::vector<std::optional<std::string>>{"/"}));
    EXPECT_EQ(walk.plan().named, (std::set<int>{0, 2, 3}));
    EXPECT_EQ(walk.plan().caps, (std::map<int, double>{{0, 44}, {2, 44}, {3, 44}}));
    EXPECT_FALSE(walk.shownName(0).isEmpty());
    EXPECT_EQ(walk.nameOpacity(0), 1);

    // Leaving for the next step reports none for the old one, then the new one.
    pointed.moveTo(2);
    EXPECT_EQ(pointed.reports, (std::vector<std::optional<std::string>>{"/", std::nullopt, "/s1/s2"}));
    EXPECT_EQ(walk.plan().named, (std::set<int>{2, 3}));  // a named step changes nothing

    // Leaving a step that is no longer the pointed one reports nothing.
    walk.setPointedAt("/s1/s2/s3");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&walk, &leave);
    EXPECT_EQ(pointed.reports.size(), 3u);
    EXPECT_EQ(walk.pointedAt(), std::optional<std::string>("/s1/s2/s3"));

    // Leaving the pointed step clears it.
    pointed.moveTo(1);
    QApplication::sendEvent(&walk, &leave);
    EXPECT_EQ(pointed.reports.back(), std::nullopt);
    EXPECT_EQ(walk.pointedAt(), std::nullopt);
}

TEST_F(PathBar, PointingWhereNamesCannotGiveWayChangesNothing) {
    PointedWalk pointed({100, 40, 60, 60}, 250);
    FinderPathWalk& walk = *pointed.walk;
    const PathPlan before = walk.plan();
    pointed.moveTo(0);
    EXPECT_EQ(walk.pointedAt(), std::optional<std::string>("/"));
    EXPECT_EQ(walk.plan(), before);
    EXPECT_TRUE(walk.shownName(0).isEmpty());
}

TEST_F(PathBar, ANewPointedStepMovesOnTheSpringUnlessMotionIsReduced) {
    test::ScopedAppOverrides moving{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = false}};
    PointedWalk pointed({100, 40, 60, 60}, 265);
    FinderPathWalk& walk = *pointed.walk;
    EXPECT_FALSE(walk.motion().isAnimating());  // the first layout is not animated
    pointed.moveTo(0);
    ASSERT_TRUE(walk.motion().isAnimating());
    EXPECT_EQ(walk.motion().animation().timing(), tokens::expandSpring);
    EXPECT_LT(walk.nameOpacity(0), 1);
    walk.motion().animation().setCurrentTime(walk.motion().animation().duration());
    EXPECT_DOUBLE_EQ(walk.nameOpacity(0), 1);
    EXPECT_DOUBLE_EQ(walk.stepRect(0).width(), 9 + 16 + 5 + 44 + 9);

    // A new width lays out at once.
    walk.setAvailable(1000);
    EXPECT_FALSE(walk.motion().isAnimating());
    EXPECT_DOUBLE_EQ(walk.stepRect(0).width(), 9 + 16 + 5 + 100 + 9);
}

TEST_F(PathBar, BarMeasuresItsWidthAndReplansOnResize) {
    test::TempFolder folder;
    const std::string file = folder.write("Reports/2024/Quarterly summary.txt", "x");
    FinderPathBar bar(file);
    bar.resize(2000, bar.sizeHint().height());
    bar.show();
    QApplication::processEvents();
    EXPECT_EQ(bar.available(), 2000);
    FinderPathWalk& walk = *bar.walk();
    const auto count = static_cast<int>(walk.steps().size());
    EXPECT_EQ(walk.steps().back().path, file);
    EXPECT_EQ(walk.steps().back().name, "Quarterly summary.txt");
    EXPECT_EQ(static_cast<int>(walk.plan().named.size()), count);

    bar.resize(200, bar.height());
    QApplication::processEvents();
    EXPECT_EQ(bar.available(), 200);
    EXPECT_LT(static_cast<int>(walk.plan().named.size()), count);
    EXPECT_TRUE(walk.plan().named.contains(count - 1));  // the item keeps its name

    // 8 above and below the walk; the hairline along the top takes no pointer.
    EXPECT_EQ(walk.geometry().top(), 8);
    EXPECT_EQ(bar.height() - walk.geometry().bottom() - 1, 8);
    EXPECT_EQ(bar.hairline()->geometry(), QRect(0, 0, 200, 1));
    EXPECT_TRUE(bar.hairline()->testAttribute(Qt::WA_TransparentForMouseEvents));

    // The bar keeps what the walk reports.
    movePointer(&walk, walk.stepRect(0).center().x());
    EXPECT_EQ(bar.hovered(), std::optional<std::string>("/"));
    EXPECT_EQ(walk.pointedAt(), bar.hovered());
}

// The theme's one-colour folder glyphs take the scheme's secondary ink, so
// they read on the dark ground as on the light one.
TEST_F(PathBar, FolderGlyphsReadInBothSchemes) {
    test::TempFolder folder;
    const std::string inner = folder.mkdir("Reports/2024");
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        test::ScopedAppOverrides shown({.colorScheme = scheme, .reduceMotion = true});
        QWidget ground;
        ground.setAutoFillBackground(true);
        ground.setPalette(QPalette(toQColor(paletteColor("surface-card", scheme))));
        auto* bar = new FinderPathBar(inner, &ground);
        bar->resize(1200, bar->sizeHint().height());
        ground.resize(bar->size());
        ground.show();
        QApplication::processEvents();
        const FinderPathWalk& walk = *bar->walk();
        const QImage image = ground.grab().toImage();
        const Rgba back = paletteColor("surface-card", scheme);
        // The strongest contrast inside the first step's glyph box.
        const QRectF step = walk.stepRect(0).translated(walk.pos());
        const QRect box = QRectF(step.x() + FinderPathWalk::kPadding, step.center().y() - 8, 16, 16).toAlignedRect();
        double best = 1;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                best = std::max(best, contrastRatio(toRgba(image.pixelColor(x, y)), back));
            }
        }
        EXPECT_GE(best, 3.0) << (scheme == ColorScheme::dark ? "dark" : "light");
    }
}

TEST_F(PathBar, BarIsReadAsOneElementNamingTheChain) {
    FinderPathBar bar("/usr/share/doc");
    bar.resize(600, bar.sizeHint().height());
    bar.show();
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_NE(element, nullptr);
    const QString name = element->text(QAccessible::Name);
    EXPECT_TRUE(name.startsWith(QStringLiteral("In "))) << name.toStdString();
    qsizetype from = 0;
    for (const FinderPathStep& step : bar.walk()->steps()) {
        const qsizetype at = name.indexOf(QString::fromStdString(step.name), from);
        EXPECT_GE(at, from) << step.name;
        from = at + 1;
    }
    EXPECT_EQ(element->childCount(), 0);
}

TEST_F(PathBar, InlinePathNameSplitsAndCutsItsPieces) {
    const struct {
        std::string title;
        int width;
        QStringList shown;
    } cases[] = {
        {"a/b", 400, {"a", "b"}},
        {"/Library//Caches/", 400, {"Library", "Caches"}},
        {"plain title", 400, {"plain title"}},
    };
    for (const auto& c : cases) {
        InlinePathName name(c.title, 13);
        name.resize(c.width, name.sizeHint().height());
        EXPECT_EQ(name.shownTexts(), c.shown) << c.title;
    }

    // Short of room, the last piece stays whole while the others are cut at their end.
    InlinePathName squeezed("Application Support/com.example.Editor", 13);
    const QFontMetricsF metrics(kitFont(FontSpec{13}));
    const int lastWidth = static_cast<int>(std::ceil(metrics.horizontalAdvance("com.example.Editor")));
    squeezed.resize(lastWidth + 8 + 8 + 40, squeezed.sizeHint().height());
    const QStringList parts = squeezed.shownTexts();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[1], QStringLiteral("com.example.Editor"));
    EXPECT_TRUE(parts[0].endsWith(QStringLiteral("…"))) << parts[0].toStdString();

    // A plain title too long is cut at its head.
    InlinePathName plain("a very long title without any separator", 13);
    plain.resize(80, plain.sizeHint().height());
    EXPECT_TRUE(plain.shownTexts().value(0).startsWith(QStringLiteral("…")));

    // Read as one element listing the pieces.
    InlinePathName listed("Library/Caches/Editor", 13);
    const QString label = QAccessible::queryAccessibleInterface(&listed)->text(QAccessible::Name);
    EXPECT_TRUE(label.startsWith(QStringLiteral("Library, Caches"))) << label.toStdString();
    EXPECT_TRUE(label.endsWith(QStringLiteral("Editor"))) << label.toStdString();
}

}  // namespace
}  // namespace finderPathBarTest
}  // namespace vantry

#include "KitTesting.h"

#include "ui/MotionTransaction.h"
#include "ui/views/CollectionOptions.h"
#include "ui/views/IconSegmentBar.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace collectionOptionsTest {
namespace {

struct Pear {
    int grams = 0;
};
enum class PearScope { all, heavy, none };
enum class PearSort { name, size };

}  // namespace
}  // namespace collectionOptionsTest

template <>
struct RawNames<collectionOptionsTest::PearScope> {
    static constexpr std::array names{"all", "heavy", "none"};
};
template <>
struct RawNames<collectionOptionsTest::PearSort> {
    static constexpr std::array names{"name", "size"};
};

namespace collectionOptionsTest {
namespace {

std::string title(PearScope scope) {
    return scope == PearScope::all ? "All Items" : scope == PearScope::heavy ? "Largest" : "Nothing";
}
std::string symbolName(PearScope) { return "line.3.horizontal.decrease.circle"; }
std::string caption(PearScope scope) { return scope == PearScope::heavy ? "The heaviest pears" : "Pears"; }
std::vector<Pear> items(PearScope scope, const std::vector<Pear>& all, Date) {
    std::vector<Pear> kept;
    for (const Pear& pear : all) {
        if (scope == PearScope::all || (scope == PearScope::heavy && pear.grams > 100)) kept.push_back(pear);
    }
    return kept;
}
std::string title(PearSort sort) { return sort == PearSort::name ? "Name" : "Size"; }
std::string symbolName(PearSort sort) { return sort == PearSort::name ? "textformat" : "scalemass.fill"; }
bool defaultAscending(PearSort sort) { return sort == PearSort::name; }

QStringList texts(QMenu* menu) {
    QStringList found;
    for (QAction* action : menu->actions()) found << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return found;
}

TEST(CollectionOptions, SortMenuChoosesOrderAndDirectionAsTheUserExpects) {
    test::ensureApp();
    PearSort sort = PearSort::name;
    bool ascending = true;
    std::vector<std::pair<std::string, bool>> writes;
    Binding<PearSort> sortBinding{[&] { return sort; }, [&](PearSort value) {
                                      sort = value;
                                      writes.push_back({"sort", false});
                                  }};
    Binding<bool> ascendingBinding{[&] { return ascending; }, [&](bool value) {
                                       ascending = value;
                                       writes.push_back({"ascending", value});
                                   }};
    std::unique_ptr<CollectionSortMenu> menu(CollectionSortMenu::of(sortBinding, ascendingBinding));
    EXPECT_EQ(menu->text(), QStringLiteral("Name"));
    EXPECT_EQ(menu->toolTip(), QStringLiteral("Change the sort order"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(menu.get())->text(QAccessible::Name),
              QStringLiteral("Sorted by Name, ascending"));
    EXPECT_EQ(texts(menu->rebuiltMenu()),
              (QStringList{QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("—"),
                           QStringLiteral("Ascending")}));

    // "Size" from "Name" ascending: the direction becomes Size's default first.
    menu->rebuiltMenu()->actions()[1]->trigger();
    EXPECT_EQ(sort, PearSort::size);
    EXPECT_FALSE(ascending);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].first, "ascending");
    EXPECT_EQ(menu->text(), QStringLiteral("Size"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(menu.get())->text(QAccessible::Name),
              QStringLiteral("Sorted by Size, descending"));
    // The direction row names the current direction and flips it; the order stays.
    QMenu* open = menu->rebuiltMenu();
    EXPECT_EQ(open->actions()[3]->text(), QStringLiteral("Descending"));
    open->actions()[3]->trigger();
    EXPECT_TRUE(ascending);
    EXPECT_EQ(sort, PearSort::size);
    // Choosing the current order again keeps the direction.
    menu->choose(1);
    EXPECT_TRUE(ascending);

    std::unique_ptr<CollectionSortMenu> locked(
        CollectionSortMenu::of(sortBinding, ascendingBinding, QStringLiteral("Largest is always by size")));
    EXPECT_FALSE(locked->isEnabled());
    EXPECT_EQ(locked->toolTip(), QStringLiteral("Largest is always by size"));
}

TEST(CollectionOptions, ScopeMenuCountsEveryScopeAndSetsTheChosenOne) {
    test::ensureApp();
    PearScope scope = PearScope::all;
    const std::vector<Pear> pears{{50}, {150}, {300}, {90}};
    std::unique_ptr<CollectionScopeMenu> menu(
        CollectionScopeMenu::of<PearScope, Pear>(Binding<PearScope>::to(scope), pears));
    EXPECT_EQ(menu->text(), QStringLiteral("All Items 4"));
    EXPECT_EQ(menu->toolTip(), QStringLiteral("Filter what's listed"));
    QMenu* open = menu->rebuiltMenu();
    EXPECT_EQ(texts(open), (QStringList{QStringLiteral("All Items  (4)"), QStringLiteral("Largest  (2)"),
                                        QStringLiteral("Nothing  (0)")}));
    EXPECT_EQ(open->actions()[1]->toolTip(), QStringLiteral("The heaviest pears"));
    open->actions()[1]->trigger();
    EXPECT_EQ(scope, PearScope::heavy);
    EXPECT_EQ(menu->text(), QStringLiteral("Largest 2"));
    EXPECT_EQ(CollectionScopeMenu::rowTitle(QStringLiteral("Many"), 12345), QStringLiteral("Many  (12345)"));
}

TEST(CollectionOptions, MenuRowShowsACheckInPlaceOfItsSymbolWhenChosen) {
    EXPECT_EQ((CollectionMenuItem{QStringLiteral("Size"), "scalemass.fill", true, {}}).shownSymbol(), "checkmark");
    EXPECT_EQ((CollectionMenuItem{QStringLiteral("Size"), "scalemass.fill", false, {}}).shownSymbol(), "scalemass.fill");
}

TEST(CollectionOptions, SelectButtonEntersKeepingTheSelectionAndLeavesEmptyingIt) {
    test::ensureApp();
    bool selecting = false;
    std::set<QString> selection{QStringLiteral("kept")};
    std::optional<std::optional<AnimationSpec>> seen;
    Binding<bool> flag{[&] { return selecting; }, [&](bool value) {
                           selecting = value;
                           seen = MotionTransaction::current();
                       }};
    std::unique_ptr<CollectionSelectButton> button(
        CollectionSelectButton::of(flag, Binding<std::set<QString>>::to(selection)));
    EXPECT_EQ(button->text(), QStringLiteral("Select"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Select several at once"));
    {
        const test::ScopedAppOverrides motion(EnvironmentOverrides{.reduceMotion = false});
        QTest::mouseClick(button.get(), Qt::LeftButton);
    }
    EXPECT_TRUE(selecting);
    EXPECT_EQ(selection.size(), 1u);
    EXPECT_EQ(button->text(), QStringLiteral("Done"));
    ASSERT_TRUE(seen && *seen);
    EXPECT_EQ(**seen, tokens::softSpring);
    {
        const test::ScopedAppOverrides still(EnvironmentOverrides{.reduceMotion = true});
        button->toggleSelecting();
    }
    EXPECT_FALSE(selecting);
    EXPECT_TRUE(selection.empty());
    ASSERT_TRUE(seen);
    EXPECT_FALSE(*seen);  // at once under Reduce Motion
}

TEST(CollectionOptions, LayoutPickerWritesOnlyANewLayoutAnimatedUnlessMotionIsReduced) {
    test::ensureApp();
    CollectionLayout layout = CollectionLayout::grid;
    int writes = 0;
    std::optional<AnimationSpec> seen;
    Binding<CollectionLayout> binding{[&] { return layout; }, [&](CollectionLayout value) {
                                          layout = value;
                                          ++writes;
                                          seen = MotionTransaction::current();
                                      }};
    CollectionLayoutPicker picker(binding);
    EXPECT_EQ(picker.toolTip(), QStringLiteral("Switch between grid and list"));
    ASSERT_EQ(picker.bar()->items().size(), 2u);
    EXPECT_EQ(picker.bar()->items()[0].symbol, "square.grid.2x2");
    EXPECT_EQ(picker.bar()->items()[1].title, QStringLiteral("List"));
    picker.pick(CollectionLayout::grid);
    EXPECT_EQ(writes, 0);
    {
        const test::ScopedAppOverrides motion(EnvironmentOverrides{.reduceMotion = false});
        picker.pick(CollectionLayout::list);
    }
    EXPECT_EQ(layout, CollectionLayout::list);
    EXPECT_EQ(seen, tokens::modalSpring);
    const test::ScopedAppOverrides still(EnvironmentOverrides{.reduceMotion = true});
    picker.pick(CollectionLayout::grid);
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(seen);
    EXPECT_EQ(optionWrite(true, false, true), OptionWrite::immediate);
}

}  // namespace
}  // namespace collectionOptionsTest
}  // namespace vantry

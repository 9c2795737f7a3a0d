/*
 * Drives the collection browser the way a page would: Host holds the sections, layout, mode and
 * selection, and render() hands them in as a new set of callbacks and a binding to the selection.
 * Clicks and keys then come back through those callbacks into Host's fields, where the tests read
 * them. A change to Host's fields reaches the browser at the next render(), whereas a toggle made
 * in the browser writes straight into the selection. Items are built just around the visible part,
 * so a test can look up a frame only for an item near it. The last tests take the tile alone and
 * check its look at rest, hovered and selected.
 */
#include "KitTesting.h"

#include "ui/views/CollectionBrowser.h"
#include "ui/views/CollectionItemFrame.h"
#include "ui/views/CollectionSectionHeader.h"
#include "ui/views/CollectionTile.h"
#include "ui/views/KitAnimation.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>

namespace vantry {
namespace collectionBrowserTest {
namespace {

// The item type the browser is instantiated with. Its id is what selection, navigation and frame
// lookup go by; the name is merely shown and read out.
struct App {
    QString id;
    QString name;
    // When false, the item has no destination and a click on it pushes nothing.
    bool opens = true;
};

// A page that owns what the browser shows and hands it in again after every change.
struct Host {
    // Tests edit these fields directly and then call render(); nothing here watches them for
    // changes.
    std::vector<CollectionSection<App>> sections;
    CollectionLayout layout = CollectionLayout::list;
    bool selecting = false;
    std::set<QString> selection;
    // The destinations and the deleted ids are only recorded, so neither navigation nor deletion
    // changes the sections.
    std::vector<QString> pushed;
    std::vector<std::vector<QString>> deleted;
    int rowButtonClicks = 0;
    bool withDelete = true;
    // Cells whose footer takes two lines.
    std::set<QString> tallFooters;
    // The cell heights the page tells, when it tells them (else 100).
    std::optional<std::map<QString, int>> toldHeights;
    // Declared last, so it is destroyed first, while the selection it is bound to and the fields
    // its callbacks write are still alive.
    std::unique_ptr<CollectionBrowser> browser = std::make_unique<CollectionBrowser>();

    Host() {
        browser->resize(400, 300);
        browser->show();
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and
        // GoogleTest does not allow that in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(browser.get()));
    }

    // Builds all callbacks anew and passes the present state with them. The lambdas capture this
    // and the binding points at selection, so a Host must stay at its address as long as its
    // browser is in use.
    void render() {
        CollectionItemViews<App, QString> views;
        views.id = [](const App& app) { return app.id; };
        // An empty optional is how an item says that it leads nowhere.
        views.destination = [](const App& app) { return app.opens ? std::optional(app.id) : std::nullopt; };
        views.push = [this](const QString& destination) { pushed.push_back(destination); };
        // Left unset when withDelete is false; the browser must then ignore the Delete key.
        if (withDelete) views.onDelete = [this](const std::vector<QString>& ids) { deleted.push_back(ids); };
        views.rowLabel = [](const App& app) { return app.name; };
        views.row = [this](const App& app) {
            auto* row = new QWidget;
            // A fixed height of 32 makes the row positions in the tests predictable: with 6 above
            // and 6 below, each row takes 44.
            row->setFixedHeight(32);
            auto* label = new QLabel(app.name, row);
            label->setObjectName(QStringLiteral("name"));
            auto* button = new QPushButton(QStringLiteral("Info"), row);
            // The button covers x from 300 to 340, so a click at x = 320 meets it and the default
            // click at x = 20 does not.
            button->setGeometry(300, 0, 40, 32);
            QObject::connect(button, &QPushButton::clicked, [this] { ++rowButtonClicks; });
            return row;
        };
        // The membership is read at the moment the cell is built, so a cell shows a changed
        // selection only once it has been built again.
        views.cell = [this](const App& app) {
            QPixmap icon(56, 56);
            icon.fill(Qt::darkCyan);
            const QString footer =
                tallFooters.contains(app.id) ? QStringLiteral("counted with\nanother") : QStringLiteral("1.2 GB");
            return new CollectionTile(QIcon(icon), app.name, selection.contains(app.id), true, std::nullopt, nullptr,
                                      new QLabel(footer));
        };
        // Without told heights the callback stays unset and the browser has to measure the cells
        // itself.
        if (toldHeights) {
            // The map is copied into the lambda, so editing toldHeights later has no effect until
            // the next render().
            views.cellHeight = [told = *toldHeights](const App& app, int, const ViewEnvironment&) {
                const auto found = told.find(app.id);
                return found == told.end() ? 100 : found->second;
            };
        }
        views.rowMenu = [](const App& app, QMenu& menu) { menu.addAction(QStringLiteral("Reveal ") + app.name); };
        browser->setContent(sections, layout, selecting, Binding<std::set<QString>>::to(selection), views);
    }
};

// Makes items with the ids prefix0, prefix1 and so on. Two sections in one browser need different
// prefixes to keep ids distinct; the names are "App 0", "App 1" whatever the prefix.
std::vector<App> apps(int count, const QString& prefix = QStringLiteral("app")) {
    std::vector<App> made;
    for (int index = 0; index < count; ++index) {
        made.push_back({prefix + QString::number(index), QStringLiteral("App ") + QString::number(index), true});
    }
    return made;
}

// Clicks through the window, so the press lands on whatever is under the point.
void click(CollectionBrowser& browser, const QString& id, QPoint at = {20, 10}) {
    // The item has to be built at this moment, which means scrolled into view. The assertion ends
    // only this helper, so the calling test goes on after a failure.
    CollectionItemFrame* frame = browser.itemFrame(id);
    ASSERT_TRUE(frame) << id.toStdString();
    QTest::mouseClick(browser.window()->windowHandle(), Qt::LeftButton, {}, frame->mapTo(browser.window(), at));
}

TEST(CollectionBrowser, BuildsOnlyTheItemsInViewAndTheRestAsTheyScrollIn) {
    test::ensureApp();
    Host host;
    host.sections = {{QStringLiteral("all"), std::nullopt, std::nullopt, apps(10000)}};
    host.render();
    const int live = static_cast<int>(host.browser->liveItems().size());
    EXPECT_GT(live, 5);
    // A window 300 high shows about seven rows of 44. The upper bound leaves room for some built
    // beyond the edges, yet fails if the count grows with the 10000 items.
    EXPECT_LT(live, 30);
    EXPECT_TRUE(host.browser->itemFrame(QStringLiteral("app0")));
    EXPECT_FALSE(host.browser->itemFrame(QStringLiteral("app9999")));
    // Rows touch: 32 of content and 6 above and below, 16 in from the sides.
    EXPECT_EQ(host.browser->itemRectInView(QStringLiteral("app1")).top(), 12 + 44);
    EXPECT_EQ(host.browser->itemFrame(QStringLiteral("app0"))->geometry().left(), 16);

    host.browser->verticalScrollBar()->setValue(host.browser->verticalScrollBar()->maximum());
    // Checked before events are processed: the items that come into view must exist as soon as the
    // scroll bar has moved.
    EXPECT_TRUE(host.browser->itemFrame(QStringLiteral("app9999")));
    // Frames that have left the view may go later, so the event loop runs before their absence is
    // checked.
    QApplication::processEvents();
    EXPECT_FALSE(host.browser->itemFrame(QStringLiteral("app0")));
    EXPECT_LT(host.browser->liveItems().size(), 30);
}

TEST(CollectionBrowser, AClickOpensTheDestinationOrInSelectionModeTogglesMembership) {
    test::ensureApp();
    // With reduced motion the highlight reaches its final value at once, so its opacity can be
    // compared with exactly 1 and 0 below.
    const test::ScopedAppOverrides still(EnvironmentOverrides{.reduceMotion = true});
    Host host;
    auto items = apps(3);
    items[2].opens = false;
    host.sections = {{QStringLiteral("s"), std::nullopt, std::nullopt, items}};
    host.render();

    click(*host.browser, QStringLiteral("app1"));
    EXPECT_EQ(host.pushed, (std::vector<QString>{QStringLiteral("app1")}));
    click(*host.browser, QStringLiteral("app2"));  // opens nothing
    EXPECT_EQ(host.pushed.size(), 1u);
    // A press that the row's own button takes opens nothing.
    click(*host.browser, QStringLiteral("app0"), {320, 16});
    EXPECT_EQ(host.rowButtonClicks, 1);
    EXPECT_EQ(host.pushed.size(), 1u);

    host.selecting = true;
    host.render();
    click(*host.browser, QStringLiteral("app1"));
    click(*host.browser, QStringLiteral("app2"));
    // Read without another render(), because the browser changes the page's set itself through the
    // binding.
    EXPECT_EQ(host.selection, (std::set<QString>{QStringLiteral("app1"), QStringLiteral("app2")}));
    EXPECT_EQ(host.pushed.size(), 1u);  // toggling never navigates
    // The row's controls take no clicks in selection mode: the click toggles.
    click(*host.browser, QStringLiteral("app0"), {320, 16});
    EXPECT_EQ(host.rowButtonClicks, 1);
    EXPECT_TRUE(host.selection.contains(QStringLiteral("app0")));
    click(*host.browser, QStringLiteral("app0"), {320, 16});
    EXPECT_FALSE(host.selection.contains(QStringLiteral("app0")));

    // app0 was toggled on and off again just above, so app1 and app2 are the members left.
    EXPECT_EQ(host.browser->itemFrame(QStringLiteral("app1"))->highlightOpacity(), 1);
    EXPECT_EQ(host.browser->itemFrame(QStringLiteral("app0"))->highlightOpacity(), 0);

    // Out of selection mode the items are links again; the highlight stays on members.
    host.selecting = false;
    host.render();
    click(*host.browser, QStringLiteral("app1"));
    EXPECT_EQ(host.pushed.size(), 2u);
    EXPECT_EQ(host.browser->itemFrame(QStringLiteral("app1"))->highlightOpacity(), 1);
}

TEST(CollectionBrowser, DeleteActsOnlyOnSelectedItemsListedNow) {
    test::ensureApp();
    Host host;
    host.sections = {{QStringLiteral("s"), std::nullopt, std::nullopt, apps(4)}};
    // "gone" was selected under a scope that listed it and is hidden now.
    host.selection = {QStringLiteral("app3"), QStringLiteral("gone"), QStringLiteral("app1")};
    host.render();
    host.browser->setFocus();
    QTest::keyClick(host.browser.get(), Qt::Key_Delete);
    ASSERT_EQ(host.deleted.size(), 1u);
    EXPECT_EQ(host.deleted[0], (std::vector<QString>{QStringLiteral("app1"), QStringLiteral("app3")}));
    // The selection itself is left as the page had it.
    EXPECT_TRUE(host.selection.contains(QStringLiteral("gone")));
    // A focused control inside a row still sends Delete here.
    host.browser->itemFrame(QStringLiteral("app0"))->findChild<QPushButton*>()->setFocus();
    // The key goes to the button that has the focus, so the browser gets it only if the button
    // lets it pass on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    // onDelete merely recorded the first call and left the items and the selection as they were,
    // so a second Delete finds something to act on.
    EXPECT_EQ(host.deleted.size(), 2u);

    Host without;
    without.withDelete = false;
    without.sections = host.sections;
    // A listed item is selected here, so the missing callback is the one reason for nothing to
    // happen.
    without.selection = {QStringLiteral("app0")};
    without.render();
    without.browser->setFocus();
    QTest::keyClick(without.browser.get(), Qt::Key_Delete);
    EXPECT_TRUE(without.deleted.empty());
}

TEST(CollectionBrowser, SectionsHaveHeadersOnlyWhenTitledAndTheHeaderPins) {
    test::ensureApp();
    Host host;
    // Three cases at once: a title with a subtitle, a subtitle without a title, and a title
    // without items.
    host.sections = {
        {QStringLiteral("a"), QStringLiteral("Login Items"), QStringLiteral("Open when you log in"), apps(20, "a")},
        {QStringLiteral("b"), std::nullopt, QStringLiteral("Never shown"), apps(2, "b")},
        {QStringLiteral("c"), QStringLiteral("Empty"), std::nullopt, {}},
    };
    host.render();
    auto headers = host.browser->liveHeaders();
    // Just one, because the third section's header lies far below the view, after twenty rows of
    // 44.
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers[0]->title(), QStringLiteral("Login Items"));
    EXPECT_EQ(headers[0]->subtitle(), QStringLiteral("Open when you log in"));
    // Before any scrolling the header stands in its natural place, under the 12 of space at the
    // top.
    EXPECT_EQ(headers[0]->y(), 12);

    // Scrolled into the first section: its header holds at the top over its rows.
    host.browser->verticalScrollBar()->setValue(300);
    // The list is fetched again after scrolling, since the set of live headers depends on the
    // position.
    headers = host.browser->liveHeaders();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers[0]->y(), 0);
    EXPECT_EQ(headers[0]->width(), host.browser->viewport()->width());

    // At the end: the untitled section's items with no header, then the empty titled one's header alone.
    host.browser->verticalScrollBar()->setValue(host.browser->verticalScrollBar()->maximum());
    EXPECT_TRUE(host.browser->itemFrame(QStringLiteral("b1")));
    // The titles are searched and not counted, as the end of the first section may still be in
    // view along with its header.
    QStringList titles;
    for (auto* header : host.browser->liveHeaders()) titles << header->title();
    EXPECT_TRUE(titles.contains(QStringLiteral("Empty")));
    EXPECT_FALSE(titles.contains(QStringLiteral("Never shown")));
}

TEST(CollectionBrowser, GridShowsTilesInAdaptiveColumns) {
    test::ensureApp();
    const test::ScopedAppOverrides still(EnvironmentOverrides{.reduceMotion = true});
    Host host;
    host.browser->resize(348 + host.browser->verticalScrollBar()->sizeHint().width(), 400);
    host.layout = CollectionLayout::grid;
    host.sections = {{QStringLiteral("s"), std::nullopt, std::nullopt, apps(5)}};
    host.render();
    // The columns are worked out from the viewport as it really is, because the room a scroll bar
    // takes differs between styles. The 48 taken off is 24 on either side.
    const int viewportWidth = host.browser->viewport()->width();
    const auto columns = CollectionGeometry::gridColumns(viewportWidth - 48);
    EXPECT_EQ(host.browser->geometry().columns(), columns);
    const QRect first = host.browser->itemFrame(QStringLiteral("app0"))->geometry();
    const QRect second = host.browser->itemFrame(QStringLiteral("app1"))->geometry();
    EXPECT_EQ(first.left(), 24);
    // The next column starts one column width and a gap of 16 further on; the cast drops the
    // fraction, as whole pixels are compared.
    EXPECT_EQ(second.left(), 24 + static_cast<int>(columns.width + 16));
    EXPECT_LE(first.width(), 168);
    auto* tile = qobject_cast<CollectionTile*>(host.browser->itemFrame(QStringLiteral("app0"))->content());
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->title(), QStringLiteral("App 0"));
    // The tile fills its frame completely, without an inset inside it.
    EXPECT_EQ(tile->geometry(), QRect(QPoint(0, 0), first.size()));

    // Selecting a cell builds it again with its membership.
    host.selecting = true;
    host.render();
    click(*host.browser, QStringLiteral("app0"));
    // The tile has to be looked up again, because the click replaced the cell and the earlier
    // pointer is no longer the one shown.
    tile = qobject_cast<CollectionTile*>(host.browser->itemFrame(QStringLiteral("app0"))->content());
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->isSelected());
}

// Cells are unlike (a footer of two lines): every row is as tall as the
// tallest cell, measured on each cell, or as the page tells it.
TEST(CollectionBrowser, GridRowsAreAsTallAsTheTallestCell) {
    test::ensureApp();
    const test::ScopedAppOverrides still(EnvironmentOverrides{.reduceMotion = true});
    Host host;
    host.layout = CollectionLayout::grid;
    host.sections = {{QStringLiteral("s"), std::nullopt, std::nullopt, apps(6)}};
    host.render();
    // Kept as the height before a taller footer appears, for comparison after the second render.
    const int oneLine = host.browser->itemRectInView(QStringLiteral("app0")).height();
    host.tallFooters = {QStringLiteral("app4")};
    host.render();
    auto* tall = qobject_cast<CollectionTile*>(host.browser->itemFrame(QStringLiteral("app4"))->content());
    ASSERT_TRUE(tall);
    const QRect first = host.browser->itemRectInView(QStringLiteral("app0"));
    // app0 itself has not changed; it grows because app4 needs more room.
    EXPECT_GT(first.height(), oneLine);
    // The tile is asked for its height at the width the cells really have, so the row must match
    // that measure exactly.
    EXPECT_EQ(first.height(), tall->heightForWidth(first.width()));
    EXPECT_EQ(host.browser->itemRectInView(QStringLiteral("app5")).height(), first.height());

    // app5 tells 333 and the others fall back to 100. The largest counts, so app0 becomes 333 high
    // as well.
    host.toldHeights = std::map<QString, int>{{QStringLiteral("app5"), 333}};
    host.render();
    EXPECT_EQ(host.browser->itemRectInView(QStringLiteral("app0")).height(), 333);
}

TEST(CollectionBrowser, ALayoutOrIdentityChangeMovesItemsAndOnlyThen) {
    test::ensureApp();
    Host host;
    host.sections = {{QStringLiteral("s"), std::nullopt, std::nullopt, apps(6)}};
    {
        // Motion is switched on explicitly, so the outcome does not hang on the settings of the
        // machine.
        const test::ScopedAppOverrides motion(EnvironmentOverrides{.reduceMotion = false});
        host.render();
        // The first content has no earlier positions to move from, so it appears in place.
        EXPECT_FALSE(host.browser->isAnimatingLayout());
        host.layout = CollectionLayout::grid;
        host.render();
        EXPECT_TRUE(host.browser->isAnimatingLayout());
        EXPECT_EQ(host.browser->layoutAnimation().timing(), tokens::modalSpring);
        // Stopped by hand, since otherwise the next check would still see this animation running.
        host.browser->layoutAnimation().stop();

        // The same identifiers with new content move nothing.
        host.sections[0].items[0].name = QStringLiteral("Renamed");
        host.render();
        EXPECT_FALSE(host.browser->isAnimatingLayout());
        // A removed item moves the others.
        host.sections[0].items.erase(host.sections[0].items.begin());
        host.render();
        EXPECT_TRUE(host.browser->isAnimatingLayout());
        // The removed item is gone at once, even while the others are still moving.
        EXPECT_FALSE(host.browser->itemFrame(QStringLiteral("app0")));
        host.browser->layoutAnimation().stop();
    }
    const test::ScopedAppOverrides still(EnvironmentOverrides{.reduceMotion = true});
    host.layout = CollectionLayout::list;
    host.render();
    EXPECT_FALSE(host.browser->isAnimatingLayout());
    // app0 was erased above, so app1 is now the first row. Without motion it is at the list's
    // inset of 16 straight after render().
    EXPECT_EQ(host.browser->itemFrame(QStringLiteral("app1"))->geometry().left(), 16);
}

TEST(CollectionBrowser, KeyboardMovesTheFocusMarkAndClicksTheMarkedItem) {
    test::ensureApp();
    const test::ScopedAppOverrides still(EnvironmentOverrides{.reduceMotion = true});
    Host host;
    host.sections = {{QStringLiteral("s"), std::nullopt, std::nullopt, apps(200)}};
    host.render();
    host.browser->setFocus();
    // The item mark is moved by keys sent to the browser itself, so the test stops here if it
    // could not take the focus.
    ASSERT_TRUE(host.browser->hasFocus());
    QTest::keyClick(host.browser.get(), Qt::Key_Down);
    // With nothing marked yet, the first Down marks the first item and does not skip to the
    // second.
    EXPECT_EQ(host.browser->focusedItem(), QStringLiteral("app0"));
    EXPECT_TRUE(host.browser->itemFrame(QStringLiteral("app0"))->hasFocusMark());
    QTest::keyClick(host.browser.get(), Qt::Key_Down);
    EXPECT_EQ(host.browser->focusedItem(), QStringLiteral("app1"));
    EXPECT_FALSE(host.browser->itemFrame(QStringLiteral("app0"))->hasFocusMark());
    // Return does what a click does outside selection mode: it pushes the destination of the
    // marked item.
    QTest::keyClick(host.browser.get(), Qt::Key_Return);
    EXPECT_EQ(host.pushed, (std::vector<QString>{QStringLiteral("app1")}));

    QTest::keyClick(host.browser.get(), Qt::Key_End);
    EXPECT_EQ(host.browser->focusedItem(), QStringLiteral("app199"));
    const QRect last = host.browser->itemRectInView(QStringLiteral("app199"));
    // End jumps to an item that was not built before, so the browser has to scroll until the whole
    // row lies within the viewport.
    EXPECT_GE(last.top(), 0);
    EXPECT_LE(last.bottom(), host.browser->viewport()->height());

    host.selecting = true;
    host.render();
    // The mark set by End has survived the render() into selection mode, so Space acts on app199.
    QTest::keyClick(host.browser.get(), Qt::Key_Space);
    EXPECT_EQ(host.selection, (std::set<QString>{QStringLiteral("app199")}));
    QTest::keyClick(host.browser.get(), Qt::Key_Space);
    EXPECT_TRUE(host.selection.empty());
}

TEST(CollectionBrowser, SelectionModeReadsTheRowLabelAndItsMembership) {
    test::ensureApp();
    const test::ScopedAppOverrides still(EnvironmentOverrides{.reduceMotion = true});
    Host host;
    host.sections = {{QStringLiteral("s"), std::nullopt, std::nullopt, apps(2)}};
    host.selecting = true;
    host.render();
    CollectionItemFrame* frame = host.browser->itemFrame(QStringLiteral("app0"));
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(frame);
    ASSERT_TRUE(item);
    // The name comes from the rowLabel callback, not from the widgets inside the row.
    EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("App 0"));
    EXPECT_EQ(item->text(QAccessible::Value), QStringLiteral("Not selected"));
    EXPECT_EQ(item->text(QAccessible::Description), QStringLiteral("Adds it to the selection"));
    EXPECT_FALSE(item->state().selected);
    click(*host.browser, QStringLiteral("app0"));
    // Read without a render(): the texts have to follow the selection as soon as the click has
    // toggled it.
    EXPECT_EQ(item->text(QAccessible::Value), QStringLiteral("Selected"));
    EXPECT_EQ(item->text(QAccessible::Description), QStringLiteral("Removes it from the selection"));
    EXPECT_TRUE(item->state().selected);

    host.selecting = false;
    host.render();
    // The same interface is used after the render, so the frame must have been kept and only its
    // role changed.
    EXPECT_EQ(item->role(), QAccessible::Link);
}

TEST(CollectionBrowser, ContextMenuIsTheItemsMenuInEitherMode) {
    test::ensureApp();
    Host host;
    host.sections = {{QStringLiteral("s"), std::nullopt, std::nullopt, apps(2)}};
    for (bool selecting : {false, true}) {
        host.selecting = selecting;
        host.render();
        // The caller owns the menu and reads it without opening it, so nothing blocks the test.
        const std::unique_ptr<QMenu> menu = host.browser->contextMenuFor(QStringLiteral("app1"));
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Reveal App 1"));
    }
    // An unknown id gives an empty menu and not a null pointer, so a caller need not check for
    // null.
    EXPECT_TRUE(host.browser->contextMenuFor(QStringLiteral("nope"))->isEmpty());
}

TEST(CollectionBrowser, NoSectionsShowAnEmptyScrollArea) {
    test::ensureApp();
    Host host;
    host.sections = {{QStringLiteral("x"), std::nullopt, std::nullopt, {}}};
    host.render();
    EXPECT_TRUE(host.browser->liveItems().isEmpty());
    EXPECT_TRUE(host.browser->liveHeaders().isEmpty());
    // The one section has neither title nor items and so adds nothing. What is left is the space
    // at the ends, 12 above and 12 below.
    EXPECT_EQ(host.browser->geometry().contentHeight(), 24);
    EXPECT_EQ(host.browser->verticalScrollBar()->maximum(), 0);
}

// Hover and selection add up independently: hovering sets the hover fill, and selection its own
// fill and a border of 0.2. The larger scale and deeper shadow need both hovering and a tile that
// lifts, so the second case keeps scale 1 and the last has everything.
TEST(CollectionTile, LookByHoverSelectionAndLift) {
    struct Case {
        bool hovering, selected, lifts;
        CollectionTile::Look look;
    };
    const Case cases[] = {
        {false, false, true, {0, 0, 0, 1, 0.1, 4, 2}},
        {true, false, false, {0, 1, 0, 1, 0.1, 4, 2}},
        {true, false, true, {0, 1, 0, 1.03, 0.18, 9, 4}},
        {false, true, true, {1, 0, 0.2, 1, 0.1, 4, 2}},
        {true, true, true, {1, 1, 0.2, 1.03, 0.18, 9, 4}},
    };
    for (const Case& c : cases) {
        const CollectionTile::Look look = CollectionTile::look(c.hovering, c.selected, c.lifts);
        EXPECT_EQ(look.fillSelected, c.look.fillSelected);
        EXPECT_EQ(look.fillHover, c.look.fillHover);
        EXPECT_EQ(look.borderOpacity, c.look.borderOpacity);
        EXPECT_EQ(look.scale, c.look.scale);
        EXPECT_EQ(look.shadowOpacity, c.look.shadowOpacity);
        EXPECT_EQ(look.shadowRadius, c.look.shadowRadius);
        EXPECT_EQ(look.shadowY, c.look.shadowY);
    }
}

TEST(CollectionTile, HoverLiftsAtOnceUnderReduceMotionAndTheTooltipFallsBackToTheTitle) {
    test::ensureApp();
    // Reduced motion makes drawnLook() jump to its target, so it can be read right after a hover
    // event.
    const test::ScopedAppOverrides still(EnvironmentOverrides{.reduceMotion = true});
    QPixmap icon(56, 56);
    icon.fill(Qt::red);
    auto* badge = new QLabel(QStringLiteral("2"));
    CollectionTile tile(QIcon(icon), QStringLiteral("A name far too long to fit on one line of a tile"), false, true,
                        std::nullopt, badge, new QLabel(QStringLiteral("Footer")));
    // The height follows from the width of 150, so the tile has to be asked before it is resized.
    tile.resize(150, tile.heightForWidth(150));
    tile.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));
    EXPECT_EQ(tile.toolTip(), tile.title());
    // At rest whatever the pointer of the test's screen did.
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(10, 10));
    QApplication::sendEvent(&tile, &leave);
    // The icon is centred: (150 - 56) / 2 = 47 from the left, and 16 from the top.
    EXPECT_EQ(tile.iconRect(), QRect(47, 16, 56, 56));
    // The badge's top-trailing corner meets the icon's.
    EXPECT_EQ(badge->geometry().right(), tile.iconRect().right());
    EXPECT_EQ(badge->geometry().top(), tile.iconRect().top());

    QHoverEvent enter(QEvent::HoverEnter, QPointF(10, 10), QPointF(10, 10), QPointF(-1, -1));
    QApplication::sendEvent(&tile, &enter);
    EXPECT_TRUE(tile.isLifted());
    EXPECT_DOUBLE_EQ(tile.drawnLook().scale, 1.03);
    EXPECT_DOUBLE_EQ(tile.drawnLook().shadowRadius, 9);
    QApplication::sendEvent(&tile, &leave);
    EXPECT_DOUBLE_EQ(tile.drawnLook().scale, 1);

    // Selected, not lifting and with a tooltip of its own, which wins over the title.
    CollectionTile flat(QIcon(icon), QStringLiteral("Flat"), true, false, QStringLiteral("Opens the app"), nullptr,
                        nullptr);
    EXPECT_EQ(flat.toolTip(), QStringLiteral("Opens the app"));
    // Sent directly to the tile, so it takes effect although flat was never shown.
    QApplication::sendEvent(&flat, &enter);
    EXPECT_TRUE(flat.isHovering());
    EXPECT_FALSE(flat.isLifted());
    EXPECT_DOUBLE_EQ(flat.drawnLook().scale, 1);
    // The border comes from the selection alone, so it is there although the tile does not lift.
    EXPECT_DOUBLE_EQ(flat.drawnLook().borderOpacity, 0.2);
}

}  // namespace
}  // namespace collectionBrowserTest
}  // namespace vantry

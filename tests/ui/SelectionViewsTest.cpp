/*
 * Checks the selection widgets from the outside: shown symbols and colours, accessible speech,
 * palettes, layout widths and animation state. The fixtures build on one another, from a fixed
 * light scheme with reduced motion, through a cleared width preference, to a page whose data and
 * selection the inspector reads through callbacks. Tests that need motion put a second scoped
 * override over the first. Deferred work is let through with processEvents before it is checked,
 * and animations are moved by setting their time, so hardly anything depends on the real clock.
 */
#include "KitTesting.h"

#include "model/AppDefaults.h"
#include "ui/DesignTokens.h"
#include "ui/SelectionInk.h"
#include "ui/views/Checkbox.h"
#include "ui/views/InspectorColumn.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitColor.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/PaneSplitter.h"
#include "ui/views/SelectionInspector.h"
#include "ui/views/SelectionRowBackground.h"
#include "ui/views/SelectionSymbol.h"
#include "ui/views/TableSelectionHider.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace vantry {
namespace selectionViewsTest {
namespace {

// Asks the way a screen reader does, through the accessible interface. Qt's accessibility cache
// owns that interface, so there is nothing to free here.
QString accessibleText(QWidget* widget, QAccessible::Text text) {
    return QAccessible::queryAccessibleInterface(widget)->text(text);
}

class Selection : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
    // Built with the fixture object, so it is in place before SetUp runs, and undone when the
    // fixture is destroyed after the test body. Without a fixed scheme and reduced motion the
    // colour and immediate-show checks would depend on the machine.
    test::ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = true}};
};

// The lock replaces the symbol and takes away the accent, but leaves the speech as it was: a
// locked box that is on still reads "Deselect" and "Selected". A mixed box offers "Select", so
// only a box that is fully on offers "Deselect".
TEST_F(Selection, CheckboxGlyphColourAndSpeechFollowStateAndLock) {
    const struct {
        CheckState state;
        bool enabled;
        std::string_view symbol;
        bool accent;
        const char* label;
        const char* value;
    } cases[] = {
        {CheckState::off, true, "circle", false, "Select", "Not selected"},
        {CheckState::on, true, "checkmark.circle.fill", true, "Deselect", "Selected"},
        {CheckState::mixed, true, "minus.circle.fill", true, "Select", "Partially selected"},
        {CheckState::on, false, "lock.fill", false, "Deselect", "Selected"},
        {CheckState::mixed, false, "lock.fill", false, "Select", "Partially selected"},
    };
    for (const auto& c : cases) {
        // The empty callback is fine because these boxes are never pressed.
        Checkbox box(c.state, {});
        box.setColors(tokens::greenSolid, tokens::inkMuted);
        box.setLocked(!c.enabled);
        EXPECT_EQ(Checkbox::symbol(c.state, c.enabled), c.symbol);
        EXPECT_EQ(box.glyphColor(), c.accent ? Color(tokens::greenSolid) : Color(tokens::inkMuted));
        EXPECT_EQ(accessibleText(&box, QAccessible::Name), c.label);
        EXPECT_EQ(accessibleText(&box, QAccessible::Value), c.value);
        // The width is the same for every state and for the lock, so a row does not shift when its
        // box changes.
        EXPECT_EQ(box.sizeHint().width(), 18);
    }
    Checkbox labelled(CheckState::on, {});
    // A label of its own replaces the state's word as the name. Without it this box, being on,
    // would be called "Deselect".
    labelled.setLabel(QStringLiteral("Pick Notes"));
    EXPECT_EQ(accessibleText(&labelled, QAccessible::Name), "Pick Notes");
    // Checkedness is also given as a state flag, apart from the name and value texts, so a custom
    // label does not hide it.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&labelled)->state().checked);
}

TEST_F(Selection, CheckboxClickAsksTheCallerAndLockedBoxesIgnoreClicks) {
    // Declared before the window, so the counter the callback refers to outlives the box, which
    // the window's layout hands to the window as its child.
    int toggles = 0;
    QWidget window;
    auto* box = new Checkbox(CheckState::off, [&] { ++toggles; });
    (new QHBoxLayout(&window))->addWidget(box);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(box->state(), CheckState::off);  // the caller changes the state
    EXPECT_TRUE(box->toolTip().isEmpty());

    // The help may be set before the lock. It is kept, and becomes the tooltip once the box is
    // locked.
    box->setLockedHelp(QStringLiteral("Vantry needs this file"));
    EXPECT_TRUE(box->toolTip().isEmpty());  // only while locked
    box->setLocked(true);
    EXPECT_EQ(box->toolTip(), "Vantry needs this file");
    QTest::mouseClick(box, Qt::LeftButton);
    // The accessible press does not pass through mouse events, so it needs its own check that the
    // lock holds. The count stays at 1 after both.
    QAccessible::queryAccessibleInterface(box)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(toggles, 1);
    // Taking the help away clears the tooltip even though the box is still locked.
    box->setLockedHelp(std::nullopt);
    EXPECT_TRUE(box->toolTip().isEmpty());
    box->setLocked(false);
    // Unlocked, the accessible press reaches the same callback as a click, which makes the second
    // toggle.
    QAccessible::queryAccessibleInterface(box)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(toggles, 2);
}

TEST_F(Selection, HidersSwitchTheirListsHighlightOffAndKeepItOff) {
    QListWidget list;
    std::vector<TableSelectionHider*> hiders;
    // Three hiders share one list, as one per row would. They must all find the same table and not
    // disturb one another.
    for (int i = 0; i < 3; ++i) {
        auto* item = new QListWidgetItem(QStringLiteral("Row %1").arg(i), &list);
        auto* hider = new TableSelectionHider;
        // The list takes ownership of the item widget, so the vector only holds plain pointers for
        // the checks below.
        list.setItemWidget(item, hider);
        hiders.push_back(hider);
    }
    // The search runs after the current event.
    EXPECT_FALSE(TableSelectionHider::highlightIsOff(&list));
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Lets the postponed search run. A hider cannot search from its constructor, since it gets its
    // place in the list only through setItemWidget.
    QCoreApplication::processEvents();
    EXPECT_TRUE(TableSelectionHider::highlightIsOff(&list));
    for (auto* hider : hiders) EXPECT_EQ(hider->table(), &list);

    // A list that takes its highlight back is set to none again.
    QPalette palette = list.palette();
    palette.setColor(QPalette::Highlight, Qt::blue);
    list.setPalette(palette);
    // The correction is postponed as well: right after setPalette the blue highlight is still
    // there, and it is gone after the next round of events.
    EXPECT_FALSE(TableSelectionHider::highlightIsOff(&list));
    QCoreApplication::processEvents();
    EXPECT_TRUE(TableSelectionHider::highlightIsOff(&list));

    // A new text colour (another scheme) is the selected text's colour too.
    palette = list.palette();
    palette.setColor(QPalette::Text, Qt::darkGreen);
    list.setPalette(palette);
    QCoreApplication::processEvents();
    // With no highlight drawn behind it, selected text must have the same colour as the other
    // rows, or it would stand out or become unreadable.
    EXPECT_EQ(list.palette().color(QPalette::HighlightedText), QColor(Qt::darkGreen));
}

TEST_F(Selection, HiderOutsideAListChangesNothing) {
    KitEnvironment::shared();  // as the app makes it, before any window
    QWidget window;
    auto* hider = new TableSelectionHider(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    EXPECT_EQ(hider->table(), nullptr);
    // The window shows in its environment's palette, and the hider added nothing to it.
    EXPECT_EQ(window.palette(), qtPalette(KitEnvironment::of(&window)));
    // The hider takes no room, so it can be placed in a layout or a row without moving its
    // neighbours.
    EXPECT_EQ(hider->size(), QSize(0, 0));
}

TEST_F(Selection, InkAndWashAreTheBrandAccent) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        EXPECT_EQ(selectionInk().resolved(scheme), paletteColor("brand-2", scheme));
        // The wash is the ink's own colour at 12 percent opacity, so the two cannot drift apart in
        // either scheme.
        EXPECT_EQ(selectionWash().resolved(scheme), paletteColor("brand-2", scheme).opacity(0.12));
    }
    // Compares addresses, not colours: each call returns a reference to the same object.
    EXPECT_EQ(&selectionInk(), &selectionInk());
}

TEST_F(Selection, SymbolFillsAndBouncesOncePerSelectionWhileMotionIsAllowed) {
    // Lies over the fixture's reduced motion until the end of this test.
    const test::ScopedAppOverrides motion(EnvironmentOverrides{.reduceMotion = false});
    EXPECT_EQ(SelectionSymbol::filledSymbol("info.circle"), "info.circle.fill");
    // A symbol with no filled form comes back unchanged, so selecting it still shows a valid
    // symbol.
    EXPECT_EQ(SelectionSymbol::filledSymbol("chevron.right"), "chevron.right");  // no filled twin

    SelectionSymbol first("info.circle", 16, true);
    EXPECT_EQ(first.shownSymbol(), "info.circle.fill");
    EXPECT_EQ(first.activations(), 0);  // already selected when it appears: no bounce
    EXPECT_NE(first.bounce().state(), QAbstractAnimation::Running);

    SelectionSymbol symbol("info.circle", 16);
    EXPECT_EQ(symbol.shownSymbol(), "info.circle");
    // A change from unselected to selected is what counts as an activation. The symbol above was
    // built selected and so had none.
    symbol.setSelected(true);
    EXPECT_EQ(symbol.shownSymbol(), "info.circle.fill");
    EXPECT_EQ(symbol.activations(), 1);
    ASSERT_EQ(symbol.bounce().state(), QAbstractAnimation::Running);
    // Samples the bounce at nine points, from 10 to 90 percent of its duration, without waiting
    // for it. Only the peak is checked, so the curve may place it at any of those points.
    double highest = 1;
    for (int step = 1; step < 10; ++step) {
        symbol.bounce().setCurrentTime(symbol.bounce().duration() * step / 10);
        highest = std::max(highest, symbol.bounceScale());
    }
    EXPECT_GT(highest, 1.15);
    symbol.bounce().setCurrentTime(symbol.bounce().duration());
    // The scale must end at exactly 1, or the symbol would stay slightly enlarged after each
    // selection.
    EXPECT_EQ(symbol.bounceScale(), 1);
    symbol.setSelected(false);
    EXPECT_EQ(symbol.activations(), 1);  // deselecting does not bounce
    EXPECT_EQ(symbol.shownSymbol(), "info.circle");
    symbol.setSelected(true);
    EXPECT_EQ(symbol.activations(), 2);

    // The innermost override wins while it lives. Selecting again now fills the symbol but starts
    // no bounce, so the count stays at 2.
    const test::ScopedAppOverrides reduced(EnvironmentOverrides{.reduceMotion = true});
    symbol.setSelected(false);
    symbol.setSelected(true);
    EXPECT_EQ(symbol.activations(), 2);
    EXPECT_EQ(symbol.shownSymbol(), "info.circle.fill");
}

TEST_F(Selection, RowIsSelectedReachesTheRowsContentAndDefaultsToFalse) {
    QWidget list;
    auto* row = new QWidget(&list);
    auto* label = new QLabel(row);
    auto* other = new QLabel(&list);
    EXPECT_FALSE(KitEnvironment::of(label).rowIsSelected);
    // The override is set after the label was made and still reaches it, because the environment
    // is looked up through the parents. The sibling label lies outside the row and keeps the
    // default.
    KitEnvironment::setOverrides(row, EnvironmentOverrides{.rowIsSelected = true});
    EXPECT_TRUE(KitEnvironment::of(label).rowIsSelected);
    EXPECT_FALSE(KitEnvironment::of(other).rowIsSelected);
}

TEST_F(Selection, RowBackgroundWashesInsideTheRowOnlyWhenSelected) {
    // The wash is inset by 8 at the sides and 2 above and below: 200 - 16 = 184 wide and 32 - 4 =
    // 28 high.
    EXPECT_EQ(SelectionRowBackground::washRect(QRectF(0, 0, 200, 32)), QRectF(8, 2, 184, 28));
    QWidget window;
    window.setFixedSize(200, 32);
    auto* background = new SelectionRowBackground(false, &window);
    background->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Takes a new snapshot on each call, so the same function gives the colour before and after
    // the change.
    const auto centre = [&] { return test::snapshot(background, "row-background").pixelColor(100, 16); };
    const QColor plain = centre();
    background->setSelected(true);
    const QColor washed = centre();
    EXPECT_NE(washed, plain);
    // The margins stay clear.
    EXPECT_EQ(test::snapshot(background, "row-background").pixelColor(3, 16), plain);
    // The sample at x 3 lies left of the wash, which begins at 8, and the one at y 0 lies above
    // its top at 2.
    EXPECT_EQ(test::snapshot(background, "row-background").pixelColor(100, 0), plain);
}

// The panel's width and its coming and going.
class Inspector : public Selection {
protected:
    // The base SetUp must still run, as it makes the application. The stored width is removed so
    // that a value left in the store cannot decide the first width.
    void SetUp() override {
        Selection::SetUp();
        AppDefaults::store().remove(kColumn.key);
    }
    // Runs even when an assertion has ended the test early, so the key does not stay behind in the
    // store.
    void TearDown() override { AppDefaults::store().remove(kColumn.key); }

    // The preference key, then the least, the ideal and the greatest width. The key belongs to
    // these tests alone within this fixture.
    static inline const ColumnWidth kColumn{"selectionInspectorTestWidth", 300, 360, 520};
};

TEST_F(Inspector, FirstWidthComesFromTheStoredValueWithinTheLimits) {
    // Nothing stored and a stored 0 both mean the ideal 360; 0 is not raised to the least width.
    // Other values are brought within the limits: 900 becomes 520, 120 becomes 300, and 410 stays.
    const struct {
        std::optional<double> stored;
        double width;
    } cases[] = {{std::nullopt, 360}, {0.0, 360}, {900.0, 520}, {120.0, 300}, {410.0, 410}};
    for (const auto& c : cases) {
        if (c.stored) {
            AppDefaults::store().set(kColumn.key, PropertyValue(*c.stored));
        } else {
            AppDefaults::store().remove(kColumn.key);
        }
        InspectorColumn column(new QWidget, kColumn);
        // There is no width before the first show, which is when the stored value is read.
        EXPECT_FALSE(column.panelWidth());
        column.setShown(true);
        EXPECT_EQ(column.panelWidth(), c.width);
        EXPECT_EQ(column.panelFrame()->width(), static_cast<int>(c.width));
        // Later it keeps its own value.
        AppDefaults::store().set(kColumn.key, PropertyValue(450.0));
        // Hiding and showing again does not read the store a second time, so the 450 written above
        // has no effect on this column. Each round of the loop sets the store anew for a new
        // column.
        column.setShown(false);
        column.setShown(true);
        EXPECT_EQ(column.panelWidth(), c.width);
    }
}

TEST_F(Inspector, ShowingUnderReduceMotionIsImmediateAndTheSplitterResizesThePanel) {
    QWidget window;
    auto* column = new InspectorColumn(new QWidget, kColumn);
    column->setPanel(new QLabel(QStringLiteral("Details")));
    (new QHBoxLayout(&window))->addWidget(column);
    window.resize(900, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(column->panelFrame()->isVisible());
    EXPECT_FALSE(column->splitter()->isVisible());
    column->setShown(true);
    EXPECT_TRUE(column->panelFrame()->isVisible());
    EXPECT_TRUE(column->splitter()->isVisible());
    // The default look means no offset and no fade is left over: the panel is at its final place
    // from the start.
    EXPECT_EQ(MotionEffect::on(column->panelFrame())->look(), MotionEffect::Look{});
    // The layout places the newly shown panel during event handling, so its geometry is only right
    // after this.
    QCoreApplication::processEvents();
    // QRect::right() is the last column inside the rectangle, so a panel flush with the edge ends
    // at width - 1.
    EXPECT_EQ(column->panelFrame()->geometry().right(), column->width() - 1);
    EXPECT_EQ(column->panelFrame()->width(), 360);

    QAccessible::queryAccessibleInterface(column->splitter())
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::increaseAction());
    // One accessible step widens the panel by 16, from 360 to 376, and the asked-for width and the
    // frame move together.
    EXPECT_EQ(column->panelWidth(), 376);
    EXPECT_EQ(column->panelFrame()->width(), 376);

    column->setShown(false);
    EXPECT_FALSE(column->panelFrame()->isVisible());
    EXPECT_FALSE(column->splitter()->isVisible());
}

TEST_F(Inspector, WithMotionThePanelSlidesInFromTheTrailingEdge) {
    const test::ScopedAppOverrides motion(EnvironmentOverrides{.reduceMotion = false});
    InspectorColumn column(new QWidget, kColumn);
    column.setShown(true);
    MotionEffect* effect = MotionEffect::on(column.panelFrame());
    ASSERT_TRUE(effect->isAnimating());
    EXPECT_EQ(effect->lookAnimation().timing(), tokens::pageSpring);
    // Starts to the right of its place and partly transparent, then moves to the default look.
    EXPECT_GT(effect->look().offset.x(), 0);
    EXPECT_LT(effect->look().opacity, 1);
    // Jumps to the end of the animation instead of waiting for it.
    effect->lookAnimation().setCurrentTime(effect->lookAnimation().duration());
    EXPECT_EQ(effect->look(), MotionEffect::Look{});
    column.setShown(false);
    // Hiding is animated too, and the panel is hidden only when that animation has ended.
    ASSERT_TRUE(effect->isAnimating());
    effect->lookAnimation().setCurrentTime(effect->lookAnimation().duration());
    // The column is never put on screen, so isVisible would be false in any case. isHidden tells
    // whether the panel itself was hidden.
    EXPECT_TRUE(column.panelFrame()->isHidden());
}

TEST_F(Inspector, AGivenAnimationTakesThePlaceOfThePageSpring) {
    const test::ScopedAppOverrides motion(EnvironmentOverrides{.reduceMotion = false});
    InspectorColumn column(new QWidget, kColumn);
    column.setShown(true, tokens::snapSpring);
    MotionEffect* effect = MotionEffect::on(column.panelFrame());
    ASSERT_TRUE(effect->isAnimating());
    EXPECT_EQ(effect->lookAnimation().timing(), tokens::snapSpring);
    // None: at once.
    column.setShown(false, std::nullopt);
    // Passing nullopt is not the same as leaving the argument out. Left out, the page spring is
    // used; nullopt hides both parts at once, even though motion is allowed here.
    EXPECT_TRUE(column.panelFrame()->isHidden());
    EXPECT_TRUE(column.splitter()->isHidden());
    // Reduce Motion wins over the given animation.
    const test::ScopedAppOverrides reduce(EnvironmentOverrides{.reduceMotion = true});
    column.setShown(true, tokens::snapSpring);
    // The effect fetched earlier stays attached to the frame through hiding and showing, so the
    // same pointer can be asked again.
    EXPECT_FALSE(effect->isAnimating());
    EXPECT_FALSE(column.panelFrame()->isHidden());
}

// Short of room the panel narrows first, never under its least width, and
// the content keeps its own least; the width asked for stays and comes
// back with the room.
TEST_F(Inspector, APanelShortOfRoomNarrowsBeforeTheContentGoesUnderItsLeast) {
    QWidget window;
    auto* content = new QWidget;
    content->setMinimumWidth(400);
    auto* column = new InspectorColumn(content, kColumn);
    column->setPanel(new QLabel(QStringLiteral("Details")));
    auto* row = new QHBoxLayout(&window);
    // Without margins the column is as wide as the window, and the case widths can be compared
    // directly.
    row->setContentsMargins(0, 0, 0, 0);
    // The window may be narrower than the column's least, as a page under a
    // window of its own least size is.
    row->setSizeConstraint(QLayout::SetNoConstraint);
    row->addWidget(column);
    column->setShown(true);
    window.resize(1200, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int strip = PaneSplitter::kStripWidth;
    // At 400 + strip + 360 everything just fits. Taking away 40 brings the panel to 320, and at
    // 300 both sides have reached their least. The last case checks that the full width returns.
    const struct {
        int width;
        int panel;
    } cases[] = {{1200, 360}, {400 + strip + 360, 360}, {400 + strip + 320, 320}, {400 + strip + 300, 300}, {1200, 360}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        window.resize(c.width, 400);
        QCoreApplication::processEvents();
        EXPECT_EQ(column->panelFrame()->width(), c.panel);
        // The content gets what is left over, which in the three middle cases is exactly its least
        // width of 400.
        EXPECT_EQ(column->content()->width(), c.width - strip - c.panel);
        // Narrowing changes the frame only. The width asked for stays 360, and that is what the
        // panel returns to.
        EXPECT_EQ(column->panelWidth(), 360);
    }
}

// A page may let its panel fold while the content would get less than its
// ideal: layout only, the panel stays shown to the page and its toggle, and
// it comes back, at its width, once there is room.
TEST_F(Inspector, APanelFoldsForWantOfRoomAndStaysShown) {
    QWidget window;
    auto* column = new InspectorColumn(new QWidget, kColumn);
    column->setPanel(new QLabel(QStringLiteral("Nothing chosen")));
    (new QHBoxLayout(&window))->setContentsMargins(0, 0, 0, 0);
    window.layout()->addWidget(column);
    column->setFoldsBelow(600);
    column->setShown(true);
    // What the panel costs the content: its own width and the splitter strip beside it.
    const int room = PaneSplitter::kStripWidth + 360;
    // The limit is inclusive. At 600 + room the content gets exactly 600 and the panel stays; one
    // pixel less folds it.
    const struct {
        int width;
        bool folded;
    } cases[] = {{1200, false}, {600 + room, false}, {599 + room, true}, {700, true}, {1200, false}};
    window.resize(1200, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        window.resize(c.width, 400);
        QCoreApplication::processEvents();
        // Shown and folded are separate: a page that asks isShown must not take a fold for the
        // user closing the panel.
        EXPECT_TRUE(column->isShown());
        EXPECT_EQ(column->isFolded(), c.folded);
        EXPECT_EQ(column->panelFrame()->isVisible(), !c.folded);
        EXPECT_EQ(column->splitter()->isVisible(), !c.folded);
        // Folding gives back the strip as well as the panel, so the content then fills the whole
        // width.
        EXPECT_EQ(column->content()->width(), c.folded ? c.width : c.width - room);
    }
    // Hidden and shown again while folded, it stays folded away; no room needed, it shows.
    window.resize(700, 400);
    QCoreApplication::processEvents();
    column->setShown(false);
    column->setShown(true);
    EXPECT_TRUE(column->isFolded());
    EXPECT_FALSE(column->panelFrame()->isVisible());
    // Without a limit there is no reason to fold, so the panel returns at once, in the same
    // 700-pixel window and before any events are handled.
    column->setFoldsBelow(std::nullopt);
    EXPECT_FALSE(column->isFolded());
    EXPECT_TRUE(column->panelFrame()->isVisible());
    EXPECT_EQ(column->panelWidth(), 360);
}

// Equality takes in the name as well as the id, so a renamed extension differs from an earlier
// copy of itself.
struct Extension {
    std::string id;
    std::string name;
    friend bool operator==(const Extension&, const Extension&) = default;
};

// A page with a list of extensions and an inspector over it.
class InspectorPage : public Inspector {
protected:
    // Makes an inspector that reads and writes the fixture's own selection and data. Its callbacks
    // hold the fixture's address, so it must not outlive the test; a local in the test body is
    // destroyed first.
    std::unique_ptr<SelectionInspector<std::string, Extension>> make(InspectorPersistence persistence,
                                                                     bool removeOnClose) {
        return std::make_unique<SelectionInspector<std::string, Extension>>(
            new QWidget, Binding<std::set<std::string>>::to(selection),
            [this](const std::string& id) -> std::optional<Extension> {
                // Looks the item up again on every call, so later edits to the data show through.
                // An id that is not there gives nullopt.
                auto found = data.find(id);
                if (found == data.end()) return std::nullopt;
                return found->second;
            },
            kColumn, persistence, removeOnClose,
            [this](const Extension& item, std::function<void()> close) {
                // Keeps the close function of the details made last, so a test can close the panel
                // as a button inside it would.
                closeAction = std::move(close);
                ++detailsMade;
                return new QLabel(QString::fromStdString(item.name));
            });
    }

    // The selection is written first because the inspector is told only that it changed and reads
    // the new set through the binding.
    void pick(SelectionInspector<std::string, Extension>& inspector, std::set<std::string> picked) {
        selection = std::move(picked);
        inspector.selectionChanged();
    }

    // The text of the open panel, or an empty string when the inspector is closed.
    static QString shown(const SelectionInspector<std::string, Extension>& inspector) {
        if (!inspector.isShown()) return {};
        auto* label = qobject_cast<QLabel*>(inspector.panel());
        return label ? label->text() : QString();
    }

    std::map<std::string, Extension> data{{"a", {"a", "Adblock"}}, {"b", {"b", "Bitwarden"}}, {"c", {"c", "Clip"}}};
    std::set<std::string> selection;
    std::function<void()> closeAction;
    // Counts how often details are built, which shows whether a change rebuilt the panel or left
    // it alone.
    int detailsMade = 0;
};

TEST_F(InspectorPage, OpensOnASinglePickAndKeepsItThroughOtherChanges) {
    selection = {"a"};
    auto inspector = make(InspectorPersistence::captured, false);
    EXPECT_FALSE(inspector->isShown());  // a page opened with one pick shows nothing yet
    pick(*inspector, {"b"});
    EXPECT_EQ(shown(*inspector), "Bitwarden");
    // Two picks, no pick and a pick whose id has no item all leave the open panel as it is. Only a
    // single pick that can be looked up replaces it.
    pick(*inspector, {"b", "c"});
    EXPECT_EQ(shown(*inspector), "Bitwarden");
    pick(*inspector, {});
    EXPECT_EQ(shown(*inspector), "Bitwarden");
    pick(*inspector, {"missing"});
    EXPECT_EQ(shown(*inspector), "Bitwarden");
    pick(*inspector, {"c"});
    EXPECT_EQ(shown(*inspector), "Clip");
    // One build for "b" and one for "c": the changes in between did not build the panel again.
    EXPECT_EQ(detailsMade, 2);

    // Closing hides the panel and, without removal, leaves the selection.
    closeAction();
    EXPECT_FALSE(inspector->isShown());
    EXPECT_EQ(selection, (std::set<std::string>{"c"}));
}

TEST_F(InspectorPage, ClosingCanTakeTheItemOutOfTheSelectionAndOpenOnTheOneLeft) {
    auto inspector = make(InspectorPersistence::live, true);
    pick(*inspector, {"a"});
    // Adding a second pick does not move the panel, so closing it concerns "a".
    pick(*inspector, {"a", "b"});
    EXPECT_EQ(shown(*inspector), "Adblock");
    closeAction();
    EXPECT_EQ(selection, (std::set<std::string>{"b"}));
    // Taking out "a" leaves a single pick, and that opens "b" without a new call to pick.
    EXPECT_EQ(shown(*inspector), "Bitwarden");
    closeAction();
    EXPECT_TRUE(selection.empty());
    EXPECT_FALSE(inspector->isShown());
}

TEST_F(InspectorPage, LiveFollowsTheDataAndCapturedKeepsWhatItOpenedOn) {
    auto live = make(InspectorPersistence::live, false);
    auto captured = make(InspectorPersistence::captured, false);
    // Both inspectors are bound to the same selection, but each must be told of the change itself.
    pick(*live, {"a"});
    pick(*captured, {"a"});
    data["a"].name = "Adblock Plus";
    // An edit to the data is not noticed on its own. Refresh makes the live one look the item up
    // again, while the captured one keeps its copy.
    live->refresh();
    captured->refresh();
    EXPECT_EQ(shown(*live), "Adblock Plus");
    EXPECT_EQ(shown(*captured), "Adblock");

    data.erase("a");
    live->refresh();
    captured->refresh();
    // A live inspector hides when its item is gone; the captured one has no need of the data any
    // more.
    EXPECT_FALSE(live->isShown());
    EXPECT_EQ(shown(*captured), "Adblock");
    data["a"] = {"a", "Adblock again"};
    live->refresh();
    // Losing the item did not end the inspection: when the same id returns, a refresh alone brings
    // the panel back.
    EXPECT_EQ(shown(*live), "Adblock again");
}

}  // namespace
}  // namespace selectionViewsTest
}  // namespace vantry

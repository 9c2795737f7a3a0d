/*
 * Tests the bar above a page, with its title, subtitle, search field, control groups and back and
 * forward buttons. Two routes feed it: a page declares its chrome through pageChrome(), whose slot
 * builders make the views the bar then holds, while the navigation history is written on a
 * surrounding widget and found by looking outward from the page. The fixture puts a bar and a page
 * in one window and joins them with setPage(). Replaced slot views are deleted through the event
 * queue, so tests that check their removal flush those events first.
 */
#include "KitTesting.h"

#include "app/services/VantryModel.h"
#include "model/DesktopSection.h"
#include "ui/views/NavigationHistoryControl.h"
#include "ui/views/NavigationHistoryKey.h"
#include "ui/views/PageChrome.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PageChromeBar.h"
#include "ui/views/VantryButton.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace pageChromeTest {
namespace {

// Builds a history with titles but no actions, for checks that never step. Equality looks at
// titles alone, so the empty actions don't affect a comparison.
NavigationHistory titled(std::optional<std::string> back, std::optional<std::string> forward) {
    return {std::move(back), std::move(forward), {}, {}};
}

// Counts the environment changes that reach a widget.
class ChangeCounter : public QObject {
public:
    // Filtering from outside shows what reaches this widget, even when the entry was written on
    // one of its ancestors.
    explicit ChangeCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == KitEnvironment::changeEventType()) ++count;
        // Returning false passes the event on, so counting doesn't change how the widget reacts.
        return false;
    }
};

TEST(NavigationHistory, EqualByTitlesAlone) {
    int steps = 0;
    NavigationHistory a{"Disk", "Apps", [&] { ++steps; }, {}};
    NavigationHistory b{"Disk", "Apps", {}, [&] { steps += 2; }};
    // The two hold different actions on different sides and are still equal. The side of a title
    // does matter: "Disk" behind and "Disk" ahead are different histories.
    EXPECT_EQ(a, b);
    EXPECT_NE(titled("Disk", std::nullopt), titled(std::nullopt, std::nullopt));
    EXPECT_NE(titled("Disk", std::nullopt), titled(std::nullopt, "Disk"));
    EXPECT_TRUE(titled(std::nullopt, std::nullopt).isEmpty());
    EXPECT_FALSE(titled(std::nullopt, "Apps").isEmpty());
}

TEST(NavigationHistory, LabelsNameThePageBehindOrAhead) {
    test::ensureApp();
    const NavigationHistory both = titled("Disk", "Apps");
    EXPECT_EQ(NavigationHistoryControl::backLabel(both).toStdString(), "Back to Disk");
    EXPECT_EQ(NavigationHistoryControl::forwardLabel(both).toStdString(), "Forward to Apps");
    // Without a title the label is the bare direction, with no "to" left hanging.
    const NavigationHistory none = titled(std::nullopt, std::nullopt);
    EXPECT_EQ(NavigationHistoryControl::backLabel(none).toStdString(), "Back");
    EXPECT_EQ(NavigationHistoryControl::forwardLabel(none).toStdString(), "Forward");
}

TEST(NavigationHistory, TheControlStepsOnlyWhereATitleLeads) {
    test::ensureApp();
    int back = 0;
    int forward = 0;
    // Back has an action but no title. The title decides, so the button is disabled and a click on
    // it leaves the count at 0.
    NavigationHistoryControl control({std::nullopt, "Apps", [&] { ++back; }, [&] { ++forward; }});
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    EXPECT_FALSE(control.backButton()->isEnabled());
    EXPECT_EQ(control.backButton()->toolTip().toStdString(), "Back");
    EXPECT_TRUE(control.forwardButton()->isEnabled());
    EXPECT_EQ(control.forwardButton()->toolTip().toStdString(), "Forward to Apps");
    EXPECT_EQ(control.forwardButton()->accessibleName().toStdString(), "Forward to Apps");
    QTest::mouseClick(control.backButton(), Qt::LeftButton);
    QTest::mouseClick(control.forwardButton(), Qt::LeftButton);
    EXPECT_EQ(back, 0);
    EXPECT_EQ(forward, 1);

    // A disabled surrounding disables both.
    control.setHistory({"Disk", "Apps", [&] { ++back; }, {}});
    // Both titles are set by now, so only the disabled parent can account for the back button
    // being off. Enabling the parent brings back the state that the titles give.
    control.setEnabled(false);
    EXPECT_FALSE(control.backButton()->isEnabled());
    control.setEnabled(true);
    EXPECT_TRUE(control.backButton()->isEnabled());
}

TEST(NavigationHistory, TheEntryRefreshesOnlyOnANewTitle) {
    test::ensureApp();
    QWidget window;
    auto* page = new QWidget(&window);
    QWidget other;
    // The counter sits on the page while the history is written on the window, so a count means
    // that the change travelled down to a descendant.
    ChangeCounter changes(page);
    EXPECT_FALSE(NavigationHistoryKey::read(page));

    int used = 0;
    NavigationHistoryKey::write(&window, NavigationHistory{"Disk", std::nullopt, [&] { used = 1; }, {}});
    EXPECT_EQ(changes.count, 1);
    ASSERT_TRUE(NavigationHistoryKey::read(page));
    EXPECT_EQ(NavigationHistoryKey::read(page)->backTitle, "Disk");
    // A separate window finds nothing, because the entry is looked up through a widget's parents
    // and not globally.
    EXPECT_FALSE(NavigationHistoryKey::read(&other));

    // New actions, same titles: no change is told, the new actions are kept.
    NavigationHistoryKey::write(&window, NavigationHistory{"Disk", std::nullopt, [&] { used = 2; }, {}});
    EXPECT_EQ(changes.count, 1);
    // No event announced the new action, so code that steps through the history has to read the
    // entry at that moment instead of keeping an earlier copy.
    NavigationHistoryKey::read(page)->goBack();
    EXPECT_EQ(used, 2);

    NavigationHistoryKey::write(&window, titled("Disk", "Apps"));
    EXPECT_EQ(changes.count, 2);
    // An inner container hides the outer history.
    NavigationHistoryKey::write(page, std::nullopt);
    // An explicit nullopt on the page ends the lookup there, although the window still holds
    // "Disk" and "Apps".
    EXPECT_FALSE(NavigationHistoryKey::read(page));
}

class Chrome : public ::testing::Test {
protected:
    // The page is the bar's sibling, not its child, so setPage() is what ties them together. The
    // layout gives both to the window, and the raw pointers are valid only while it lives.
    void SetUp() override {
        test::ensureApp();
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        bar = new PageChromeBar;
        page = new QWidget;
        column->addWidget(bar);
        column->addWidget(page);
        bar->setPage(page);
    }

    // The object name equals the text, which lets tests find a slot's view inside the bar's groups
    // with findChild(). The label starts without a parent and gets one when the bar takes it into
    // a group.
    static QWidget* labelled(const char* text) {
        auto* label = new QLabel(text);
        label->setObjectName(text);
        return label;
    }

    std::unique_ptr<QWidget> window;
    PageChromeBar* bar = nullptr;
    QWidget* page = nullptr;
};

// The history control needs at least one title and a page that isn't presented. The third case has
// both titles but is presented, the fourth has a history without titles and the fifth has no
// history, so all three start with the leading group. The trailing entry depends on the modifier
// alone.
TEST(PageChromeModifier, EntriesFollowHistoryPresentationAndTheTrailingSlot) {
    using P = ToolbarPlacement;
    using C = ToolbarContent;
    const ToolbarEntry control{P::navigation, C::history};
    const ToolbarEntry leading{P::navigation, C::leadingGroup};
    const ToolbarEntry actions{P::primaryAction, C::actionsGroup};
    const ToolbarEntry trailing{P::primaryAction, C::trailingGroup};
    PageChromeModifier withTrailing;
    // By default the trailing view counts as empty, which is why withoutTrailing needs no setting.
    withTrailing.trailingIsEmptyView = false;
    const PageChromeModifier withoutTrailing;
    const struct {
        const PageChromeModifier* chrome;
        std::optional<NavigationHistory> history;
        bool presented;
        std::vector<ToolbarEntry> want;
    } cases[] = {
        {&withTrailing, titled("Disk", std::nullopt), false, {control, leading, actions, trailing}},
        {&withoutTrailing, titled(std::nullopt, "Apps"), false, {control, leading, actions}},
        {&withTrailing, titled("Disk", "Apps"), true, {leading, actions, trailing}},
        {&withTrailing, titled(std::nullopt, std::nullopt), false, {leading, actions, trailing}},
        {&withoutTrailing, std::nullopt, false, {leading, actions}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.chrome->toolbarEntries(c.history, c.presented), c.want);
}

TEST_F(Chrome, PlacesTheSlotsInOrderAndTheHistoryFromAroundThePage) {
    int back = 0;
    // Written on the window, not on the page or the bar, so the control can only get it by looking
    // outward from the page.
    NavigationHistoryKey::write(window.get(), NavigationHistory{"Disk", std::nullopt, [&] { ++back; }, {}});
    std::vector<std::string> built;
    // The builders share one list by reference, but text is copied into the inner lambda because
    // the parameter is gone by the time a slot is built.
    auto builder = [&built](const char* text) -> SlotBuilder {
        return [&built, text] {
            built.push_back(text);
            return labelled(text);
        };
    };
    pageChrome(page, "3 items", {builder("subtabs"), builder("leading"), builder("actions"), builder("trailing")});
    // Each builder has run exactly once, in slot order, within the pageChrome() call and before
    // the window is shown.
    EXPECT_EQ(built, (std::vector<std::string>{"subtabs", "leading", "actions", "trailing"}));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    ASSERT_TRUE(bar->historyControl()->isVisible());
    EXPECT_EQ(bar->historyControl()->backButton()->toolTip().toStdString(), "Back to Disk");
    QTest::mouseClick(bar->historyControl()->backButton(), Qt::LeftButton);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(bar->subtitle().toStdString(), "3 items");
    // This chrome passes no text binding, so the search field stays hidden.
    EXPECT_FALSE(bar->searchField()->isVisible());

    // Subtabs have no group of their own: they share the leading group and come first in it.
    auto* subtabs = bar->leadingGroup()->findChild<QWidget*>("subtabs");
    auto* leading = bar->leadingGroup()->findChild<QWidget*>("leading");
    ASSERT_TRUE(subtabs && leading);
    EXPECT_LT(subtabs->geometry().left(), leading->geometry().left());
    EXPECT_TRUE(bar->actionsGroup()->findChild<QWidget*>("actions"));
    EXPECT_TRUE(bar->trailingGroup()->isVisible());
    // Leading side, then the trailing side in its order.
    EXPECT_LT(bar->historyControl()->geometry().right(), bar->leadingGroup()->geometry().left());
    EXPECT_LT(bar->leadingGroup()->geometry().right(), bar->actionsGroup()->geometry().left());
    EXPECT_LT(bar->actionsGroup()->geometry().right(), bar->trailingGroup()->geometry().left());
    test::snapshot(window.get(), "page-chrome");

    // The next chrome replaces everything: no subtitle clears it, an empty
    // trailing slot gives no trailing group, the old slot views go.
    QPointer<QWidget> oldActions = bar->actionsGroup()->findChild<QWidget*>("actions");
    // oldActions is a QPointer and turns null when its view is deleted; a raw pointer would dangle
    // and couldn't be tested.
    pageChrome(page, std::nullopt, {{}, {}, builder("refresh"), {}});
    EXPECT_EQ(bar->subtitle().toStdString(), "");
    EXPECT_FALSE(bar->trailingGroup()->isVisible());
    EXPECT_TRUE(bar->actionsGroup()->isVisible());
    EXPECT_TRUE(bar->actionsGroup()->findChild<QWidget*>("refresh"));
    // The old views go by deferred delete. The test isn't running an event loop at this point, so
    // the deletion has to be flushed by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(oldActions);

    // A trailing view that draws nothing still takes its place; a kit button
    // of the chrome before is deleted cleanly.
    pageChrome(page, std::nullopt, {{}, {}, [] { return new VantryButton; }, {}});
    QPointer<QWidget> button = bar->actionsGroup()->findChild<VantryButton*>();
    ASSERT_TRUE(button);
    // A bare QWidget paints nothing, yet the group shows: what counts is that a builder was given,
    // not what its view draws.
    pageChrome(page, std::nullopt, {{}, {}, {}, [] { return new QWidget; }});
    EXPECT_TRUE(bar->trailingGroup()->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(button);

    // A history without titles gives no control at all.
    NavigationHistoryKey::write(window.get(), titled(std::nullopt, std::nullopt));
    // The bar reacts to the history change itself; no new chrome is declared and no events are
    // processed by hand in between.
    EXPECT_FALSE(bar->historyControl()->isVisible());
}

TEST_F(Chrome, ANewSubtitleAloneKeepsTheSlotViews) {
    pageChrome(page, "2 apps", {{}, {}, [] { return labelled("actions"); }, {}});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QPointer<QWidget> actions = bar->actionsGroup()->findChild<QWidget*>("actions");
    ASSERT_TRUE(actions);
    // Goes through the chrome the page already has. Another pageChrome() call would build the
    // slots again and replace their views.
    PageChrome::of(page)->setSubtitle("3 apps");
    EXPECT_EQ(bar->subtitle().toStdString(), "3 apps");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A replaced view would be gone after the flush, so a pointer that is still set shows that the
    // view was kept.
    ASSERT_TRUE(actions);
    EXPECT_TRUE(actions->isVisible());
    EXPECT_EQ(bar->actionsGroup()->findChild<QWidget*>("actions"), actions.data());
}

// Toolbars keep their place whatever the title's length: the subtabs and
// the actions stay where they were under the pointer when a page's title or
// subtitle grows, up to a 60-character name with no spaces at the largest
// text size, and a cut title keeps its whole text as the tooltip.
TEST_F(Chrome, TheControlsKeepTheirPlaceWhateverTheTitleSays) {
    // Each pass declares the chrome again and so builds new slot views. They are looked up and
    // their positions recorded afresh, and positions are compared only within one text scale.
    for (const double scale : {1.0, 1.25}) {
        KitEnvironment::setOverrides(window.get(), EnvironmentOverrides{.textScale = scale});
        pageChrome(page, "3 items",
                   {[] { return labelled("subtabs"); }, {}, [] { return labelled("actions"); }, {}});
        bar->setTitle("Disk");
        window->resize(920, 400);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
        auto* subtabs = bar->leadingGroup()->findChild<QWidget*>("subtabs");
        auto* actions = bar->actionsGroup()->findChild<QWidget*>("actions");
        ASSERT_TRUE(subtabs && actions);
        // The views sit inside groups, so their positions are mapped to the bar. Their own
        // geometry is relative to the group and would miss a move of the group itself.
        const QPoint subtabsAt = subtabs->mapTo(bar, QPoint());
        const QPoint actionsAt = actions->mapTo(bar, QPoint());
        const QString unbroken = QString(60, QChar('W'));
        const struct {
            const char* what;
            QString title;
            QString subtitle;
        } cases[] = {
            {"a one-letter title", "A", "3 items"},
            {"a long title", "Large and old files you have not opened for a year", "3 items"},
            {"a name of 60 letters", unbroken, "3 items"},
            {"no subtitle", "Disk", ""},
            {"a long subtitle", "Disk", "12,345 items \u00B7 450.2 GB \u00B7 12.5 GB not listed in any band"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at text scale " + std::to_string(scale));
            bar->setTitle(c.title);
            // An empty string in the table means no subtitle at all and is passed on as nullopt.
            PageChrome::of(page)->setSubtitle(c.subtitle.isEmpty() ? std::nullopt
                                                                   : std::optional(c.subtitle.toStdString()));
            // Layout changes are applied by posted events, so a shift of the controls might not
            // show before this runs.
            QCoreApplication::processEvents();
            EXPECT_EQ(subtabs->mapTo(bar, QPoint()), subtabsAt);
            EXPECT_EQ(actions->mapTo(bar, QPoint()), actionsAt);
            // Controls that stay put don't prove that the title stays clear of them, so the column
            // must also end before the leading group starts.
            EXPECT_LE(bar->titlesColumn()->geometry().right(), bar->leadingGroup()->geometry().left());
        }
        auto* title = bar->findChild<KitText*>("title");
        ASSERT_TRUE(title);
        bar->setTitle(unbroken);
        // grab() paints the title at once, without waiting for a window update, so the tooltip is
        // read after the new text has been drawn.
        title->grab();
        EXPECT_EQ(title->toolTip(), unbroken);
    }
}

// A long summary reads whole where the bar has room for it: with nothing
// after the title column it takes the bar's free room (a page's subtitle
// was cut at 210 px beside half an empty bar), and with subtabs after it
// the column is a share of the bar, wider in a wide window.
TEST_F(Chrome, ALongSubtitleReadsWholeWhereTheBarHasRoom) {
    const QString summary = "12,345 items \u00B7 450.2 GB \u00B7 217.04 GB not listed in any band";
    const struct {
        const char* what;
        bool subtabs;
        int width;
        bool whole;
    } cases[] = {
        {"no subtabs, the narrowest window", false, 920, true},
        {"no subtabs, a wide window", false, 1440, true},
        {"subtabs, a wide window", true, 1440, true},
        {"subtabs, the narrowest window: the column keeps its place and cuts", true, 920, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The slots are subtabs, leading, actions and trailing in that order, so only the actions
        // are filled here. Without subtabs nothing follows the title column on the leading side.
        PageChromeSlots chromeSlots{{}, {}, [] { return labelled("actions"); }, {}};
        if (c.subtabs) chromeSlots.subtabs = [] { return labelled("subtabs"); };
        pageChrome(page, summary.toStdString(), chromeSlots);
        // A case width of 920 gives a test window of 700 px, and 1440 gives 1220.
        window->resize(c.width - 220, 400);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
        auto* subtitle = bar->findChild<KitText*>("subtitle");
        ASSERT_TRUE(subtitle);
        // The text reads whole when the label is at least as wide as its size hint. The last case
        // demands the opposite, so the test also fails if the column widens there.
        EXPECT_EQ(subtitle->width() >= subtitle->sizeHint().width(), c.whole) << subtitle->width();
        auto* actions = bar->actionsGroup()->findChild<QWidget*>("actions");
        ASSERT_TRUE(actions);
        // Whole or cut, the titles have to end before the actions begin.
        EXPECT_LE(bar->titlesColumn()->geometry().right(), actions->mapTo(bar, QPoint()).x());
    }
}

TEST_F(Chrome, TheSearchFieldWritesThePageTextOnEveryEdit) {
    QString text = "dock";
    // The binding works both ways: the field starts with "dock" from this local variable, and
    // edits are written back to it.
    pageChrome(page, std::nullopt, Binding<QString>::to(text), "Search apps", {});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QLineEdit* field = bar->searchField();
    ASSERT_TRUE(field->isVisible());
    EXPECT_EQ(field->text(), "dock");
    EXPECT_EQ(field->placeholderText(), "Search apps");
    field->clear();
    // Neither Return nor a change of focus follows the typing, so the new value can only come from
    // the edits themselves.
    QTest::keyClicks(field, "ter");
    EXPECT_EQ(text, "ter");
}

TEST_F(Chrome, APresentedPageHasNoHistoryControl) {
    QDialog sheet;
    auto* column = new QVBoxLayout(&sheet);
    auto* sheetBar = new PageChromeBar;
    auto* sheetPage = new QWidget;
    column->addWidget(sheetBar);
    column->addWidget(sheetPage);
    // Both titles are present, so a hidden control can only be due to the page being presented in
    // a dialog.
    NavigationHistoryKey::write(&sheet, titled("Disk", "Apps"));
    sheetBar->setPage(sheetPage);
    pageChrome(sheetPage, "Details", {});
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_TRUE(PageChrome::isPresented(sheetPage));
    EXPECT_FALSE(sheetBar->historyControl()->isVisible());
    EXPECT_EQ(sheetBar->subtitle().toStdString(), "Details");
    // The fixture's page sits in a plain QWidget window and serves as the counterexample.
    EXPECT_FALSE(PageChrome::isPresented(page));
}

TEST_F(Chrome, FollowsTheModelsStacks) {
    VantryModel model;
    // The entry holds the titles as they were at the time of the call, so publish() has to follow
    // each change of the model before the bar is checked.
    auto publish = [&] {
        // The last element of a stack is the page one step away. An empty stack gives nullopt,
        // which leaves that side without a title.
        auto top = [](const std::vector<DesktopSection>& stack) -> std::optional<std::string> {
            if (stack.empty()) return std::nullopt;
            return std::string(title(stack.back()));
        };
        NavigationHistoryKey::write(window.get(), NavigationHistory{top(model.backStack()), top(model.forwardStack()),
                                                                    [&] { model.goBack(); }, [&] { model.goForward(); }});
    };
    pageChrome(page, std::nullopt, {});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    publish();
    // A new model has both stacks empty, so there is no title on either side and no control.
    EXPECT_FALSE(bar->historyControl()->isVisible());

    // The model starts on the dashboard, so going to disk puts the dashboard on the back stack and
    // leaves the forward stack empty.
    model.navigate(DesktopSection::disk);
    publish();
    ASSERT_TRUE(bar->historyControl()->isVisible());
    const std::string dashboard(title(DesktopSection::dashboard));
    EXPECT_EQ(bar->historyControl()->backButton()->toolTip().toStdString(), "Back to " + dashboard);
    EXPECT_FALSE(bar->historyControl()->forwardButton()->isEnabled());

    QTest::mouseClick(bar->historyControl()->backButton(), Qt::LeftButton);
    // The click moved only the model. Publishing again brings over the swapped stacks: nothing
    // behind, disk ahead.
    publish();
    EXPECT_EQ(model.desktopSection(), DesktopSection::dashboard);
    EXPECT_FALSE(bar->historyControl()->backButton()->isEnabled());
    EXPECT_EQ(bar->historyControl()->forwardButton()->toolTip().toStdString(),
              "Forward to " + std::string(title(DesktopSection::disk)));
}

}  // namespace
}  // namespace pageChromeTest
}  // namespace vantry

/*
 * Drives the dock, files and windows pages, and the system page that lists them, through their
 * widgets over settings in memory. A click or a pick starts an asynchronous write, the page counts
 * it in `inFlight()`, and the tests wait for that count to reach zero before they compare the
 * store with what the controls show. Pages are first loaded through `waitForRead`, because a
 * control shows the stored value only after the read has finished. The search test skips pages and
 * services and builds the group views directly from a configuration, a set of keys and a query.
 */
#include "tweaks/views/DesktopSystemView.h"
#include "tweaks/views/DialogSettingsPage.h"
#include "tweaks/views/DockSettingsPage.h"
#include "tweaks/views/FinderSettingsPage.h"

#include "SystemPageFixture.h"
#include "model/services/AppServices.h"
#include "support/RecordedToast.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "tweaks/SystemTweakWording.h"
#include "tweaks/services/SystemServices.h"
#include "ui/views/KitChoiceButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PageChrome.h"
#include "ui/views/SettingsRowLabel.h"
#include "ui/views/ToggleSwitch.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace groupPagesTest {
namespace {

using test::FakePreferenceStore;
using test::RecordedToast;
using V = PreferenceValue;

// These domains carry the `gsettings:` prefix because they are half of the store's lookup key;
// without it a value would be placed where the services do not look.
constexpr const char* kDock = "gsettings:org.gnome.shell.extensions.dash-to-dock";
constexpr const char* kFiles = "gsettings:org.gnome.nautilus.preferences";
constexpr const char* kInterface = "gsettings:org.gnome.desktop.interface";

// The dock, files and windows pages over settings in memory, the dock's extension on.
struct GroupPages : test::SystemPageFixture {
    // Read through a callback each time, so a test can change it while a page is open.
    bool dockRunning = true;

    // `makeServices` has to come first, since the three pointers refer to objects that `system`
    // owns and are valid only while it lives.
    void SetUp() override {
        makeServices(SystemServices::Parts{.dockRunning = [this] { return dockRunning; }});
        services.dockSettings = &system->dock();
        services.finderSettings = &system->finder();
        services.dialogSettings = &system->dialogs();
    }
    template <class Page>
    void waitForRead(Page& page) {
        bool read = false;
        // Held by a local context, so a later reload does not write to `read` once it is gone.
        QObject scope;
        QObject::connect(&page, &SystemGroupPage::reloaded, &scope, [&read] { read = true; });
        page.reload();
        ASSERT_TRUE(QTest::qWaitFor([&] { return read; }, 5000));
    }
};

TEST_F(GroupPages, TheRevealPickerWritesBothTimingsAndShowsWhatTheDesktopHolds) {
    // A delay of 0.5 with a time of 0 fits neither the fast nor the instant pair, so the picker
    // shows the system entry although both keys are set.
    prefs->values[{kDock, "show-delay"}] = V::real(0.5);
    prefs->values[{kDock, "animation-time"}] = V::real(0);
    auto page = place(new DockSettingsPage(toast()));
    waitForRead(*page);
    ASSERT_TRUE(page->group()->revealPicker());
    EXPECT_EQ(page->group()->revealPicker()->currentText(), "System default");
    EXPECT_EQ(page->group()->revealCaption()->text(), "show-delay · animation-time — Both keys reset");

    // Every write now sleeps for 100 ms, which leaves time to look at the page while one is
    // running. The delay applies to writes only, so reads stay quick.
    prefs->writeDelay = std::chrono::milliseconds(100);
    page->group()->revealPicker()->activated(1);  // "Fast"
    // While the write runs every control is off.
    EXPECT_EQ(page->inFlight(), 1);
    EXPECT_FALSE(page->group()->revealPicker()->isEnabled());
    EXPECT_FALSE(page->group()->staticOnlySwitch()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->inFlight() == 0; }, 5000));
    // The one pick has to end in two writes, since a speed is recognised only from both timings:
    // 0.1 alone would read back as the system default.
    EXPECT_EQ(prefs->values.at({kDock, "show-delay"}), V::real(0.1));
    EXPECT_EQ(prefs->values.at({kDock, "animation-time"}), V::real(0.5));
    EXPECT_EQ(page->group()->revealPicker()->currentText(), "Fast");
    EXPECT_TRUE(page->group()->revealPicker()->isEnabled());
    EXPECT_TRUE(toasts.empty());  // nothing restarted, nothing to say

    // Off writes false: the favourites come back rather than the key being reset.
    test::click(page->group()->staticOnlySwitch());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->inFlight() == 0; }, 5000));
    EXPECT_EQ(prefs->values.at({kDock, "show-favorites"}), V::boolean(false));
    EXPECT_TRUE(page->group()->staticOnlySwitch()->isOn());
    test::click(page->group()->staticOnlySwitch());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->inFlight() == 0; }, 5000));
    EXPECT_EQ(prefs->values.at({kDock, "show-favorites"}), V::boolean(true));
}

TEST_F(GroupPages, AWriteThatDidNotTakeIsAnErrorToastAndTheOldValueStays) {
    // The refusal shows up in the fake's `synchronize`, not in the write call, so the page can
    // report it only if that result is passed on.
    prefs->refused.insert({kFiles, "always-use-location-entry"});
    auto page = place(new FinderSettingsPage(toast()));
    waitForRead(*page);
    ASSERT_TRUE(page->group()->fullPathSwitch());
    EXPECT_FALSE(page->group()->fullPathSwitch()->isOn());  // unset shows off
    test::click(page->group()->fullPathSwitch());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->inFlight() == 0; }, 5000));
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].style, ToastStyle::error);
    EXPECT_EQ(toasts[0].text, "Couldn't change always-use-location-entry — the desktop didn't accept the change.");
    // The click must not leave the switch on: nothing was stored, so it goes back to the off state
    // that an unset key shows.
    EXPECT_FALSE(page->group()->fullPathSwitch()->isOn());

    // The fake forgets a failed domain once `synchronize` has reported it, so after this the same
    // click goes through.
    prefs->refused.clear();
    test::click(page->group()->fullPathSwitch());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->inFlight() == 0; }, 5000));
    EXPECT_EQ(prefs->values.at({kFiles, "always-use-location-entry"}), V::boolean(true));
    EXPECT_TRUE(page->group()->fullPathSwitch()->isOn());
    // Still the one toast from the failure: a write that worked shows none here.
    EXPECT_EQ(toasts.size(), 1u);
}

TEST_F(GroupPages, AnimationsShowOnWhenUnsetAndOffWritesFalse) {
    auto page = place(new DialogSettingsPage(toast()));
    waitForRead(*page);
    ASSERT_TRUE(page->group()->animationsSwitch());
    // An unset key shows as on here, unlike the path switch, so the first click has to write false
    // and not true.
    EXPECT_TRUE(page->group()->animationsSwitch()->isOn());
    test::click(page->group()->animationsSwitch());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->inFlight() == 0; }, 5000));
    EXPECT_EQ(prefs->values.at({kInterface, "enable-animations"}), V::boolean(false));
    EXPECT_FALSE(page->group()->animationsSwitch()->isOn());
    QApplication::processEvents();
    const QStringList texts = test::shownTexts(page->group());
    EXPECT_TRUE(texts.contains(QString::fromStdString(
        "enable-animations · " + SystemTweakWording::animationsDetail)));
    // The row names the desktop's key, which a user can find in their settings; the page's
    // internal key name must not leak into any visible text.
    for (const QString& text : texts) EXPECT_FALSE(text.contains("NSAutomaticWindowAnimationsEnabled")) << text.toStdString();
}

TEST_F(GroupPages, SearchKeepsMatchingRowsAndDropsEmptySections) {
    // A query, then whether the reveal picker and the static-only switch should still exist. A row
    // that does not match is not built at all, so the accessors return null rather than a hidden
    // widget.
    struct Case {
        QString query;
        bool reveal;
        bool staticOnly;
    };
    // The reveal row is found by its title and the delay's key only.
    const Case cases[] = {{"", true, true},           {"REVEAL", true, false}, {"autohide-delay", true, false},
                          {"autohide-time", false, false}, {"running", false, true}, {"static", false, true},
                          {"zzz", false, false}};
    for (const auto& c : cases) {
        DockGroupView group({}, DockKey::pageKeys(), false, c.query, {}, {});
        EXPECT_EQ(group.revealPicker() != nullptr, c.reveal) << c.query.toStdString();
        EXPECT_EQ(group.staticOnlySwitch() != nullptr, c.staticOnly) << c.query.toStdString();
        // Each of the two rows sits in a section of its own, so the headers equal the rows shown:
        // "REVEAL" gives 1 + 0 = 1, the empty query gives 2 and "zzz" gives 0.
        EXPECT_EQ(group.sectionHeaders().size(), std::size_t(c.reveal) + std::size_t(c.staticOnly));
    }
    // The search ignores case and also finds a row by its page key: "posix" occurs in
    // `_FXShowPosixPathInTitle`, as "nsautomatic" below does in
    // `NSAutomaticWindowAnimationsEnabled`.
    const std::pair<QString, bool> files[] = {{"posix", true}, {"PATH", true}, {"desktopservices", false}};
    const auto allFiles = FinderKey::all();
    for (const auto& [query, shown] : files)
        EXPECT_EQ(FinderGroupView({}, {allFiles.begin(), allFiles.end()}, false, query, {}).fullPathSwitch() != nullptr,
                  shown);
    const std::pair<QString, bool> windows[] = {{"animate", true}, {"nsautomatic", true}, {"drag", false}};
    const auto allWindows = DialogKey::all();
    for (const auto& [query, shown] : windows)
        EXPECT_EQ(
            DialogGroupView({}, {allWindows.begin(), allWindows.end()}, false, query, {}).animationsSwitch() != nullptr,
            shown);
    // Keys with no counterpart here show no control, whatever the search.
    DockGroupView partial({}, {"autohide-delay", "static-only"}, false, {}, {}, {});
    // The picker sets both timings, so the delay's key without `autohide-time-modifier` is not
    // enough to show it. The switch needs just its own key.
    EXPECT_FALSE(partial.revealPicker());
    EXPECT_TRUE(partial.staticOnlySwitch());
    EXPECT_FALSE(FinderGroupView({}, {}, false, {}, {}).fullPathSwitch());
}

TEST_F(GroupPages, TheSystemPageListsTheGroupsThatHaveRowsHere) {
    std::vector<std::optional<SystemGroup>> opened;
    auto page = place(new DesktopSystemView([&](std::optional<SystemGroup> group) { opened.push_back(group); }));
    // The rows appear only after the available keys have been read, so the test waits for one of
    // them and then expects the other two to be there already.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->groupRow(SystemGroup::dialogs) != nullptr; }, 5000));
    ASSERT_TRUE(page->groupRow(SystemGroup::dock));
    ASSERT_TRUE(page->groupRow(SystemGroup::finder));
    EXPECT_EQ(page->groupRow(SystemGroup::dock)->label()->accessibleLabel(), "Panel or dock");
    EXPECT_EQ(page->groupRow(SystemGroup::finder)->label()->accessibleLabel(), "Files");
    EXPECT_EQ(page->groupRow(SystemGroup::dialogs)->label()->accessibleLabel(), "Windows and dialogs");
    test::click(page->groupRow(SystemGroup::dock));
    // Comparing the whole vector also proves that one click calls the callback exactly once.
    EXPECT_EQ(opened, (std::vector<std::optional<SystemGroup>>{SystemGroup::dock}));

    // With the dock off and the file manager's schema gone their rows leave.
    dockRunning = false;
    prefs->missing.insert({kFiles, "always-use-location-entry"});
    page->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->groupRow(SystemGroup::dock) == nullptr; }, 5000));
    // Checked without another wait, so one refresh must drop both rows together. The windows row
    // stays because its key is in a different schema that is still present.
    EXPECT_FALSE(page->groupRow(SystemGroup::finder));
    EXPECT_TRUE(page->groupRow(SystemGroup::dialogs));
}

TEST_F(GroupPages, WithoutServicesNothingIsReadOrWritten) {
    // The second argument leaves the page without its services. The switch is still built, so
    // there is something to click, but the click has nowhere to send a write.
    auto page = place(new DialogSettingsPage(toast()), false);
    ASSERT_TRUE(page->group()->animationsSwitch());
    test::click(page->group()->animationsSwitch());
    EXPECT_EQ(page->inFlight(), 0);
    // The fake adds a line for a set, a remove and a sync, so an empty log means that the click
    // did not reach the store with a change.
    EXPECT_TRUE(prefs->log.empty());
    EXPECT_EQ(PageChrome::of(page.get())->modifier().subtitle, SystemTweakWording::windowsSubtitle);
}

}  // namespace
}  // namespace groupPagesTest
}  // namespace vantry

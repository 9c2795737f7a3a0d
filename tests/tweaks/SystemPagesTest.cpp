#include "FakePreferenceStore.h"

#include "tweaks/views/DesktopSystemView.h"
#include "tweaks/views/SystemAttentionStrip.h"
#include "tweaks/views/KeyboardSettingsPage.h"
#include "tweaks/views/SystemLedgerPage.h"

#include "SystemPageFixture.h"
#include "model/services/AppServices.h"
#include "support/RecordedToast.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "tweaks/SystemTweakWording.h"
#include "tweaks/services/SystemServices.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PageChrome.h"
#include "ui/views/SettingsRowLabel.h"
#include "ui/views/ToggleSwitch.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace systemPagesTest {
namespace {

using test::FakePreferenceStore;
using test::RecordedToast;
using V = PreferenceValue;

using test::kKeyboard;

// The real services over settings in memory, and the toasts the pages show.
struct Pages : test::SystemPageFixture {
    void SetUp() override {
        makeServices({});
        services.keyboardSettings = &system->keyboard();
    }
    // Three keys changed through the keyboard service, oldest first.
    void changeThree() {
        QCoro::waitFor(system->keyboard().set(KeyboardKey::initialKeyRepeat(), V::integer(20)));
        QCoro::waitFor(system->keyboard().set(KeyboardKey::keyRepeat(), V::integer(1)));
        QCoro::waitFor(system->keyboard().set(KeyboardKey::pressAndHold(), V::boolean(false)));
    }
    static std::string subtitleOf(QWidget* page) { return PageChrome::of(page)->modifier().subtitle.value_or(""); }
};

TEST_F(Pages, AnEmptyLedgerSaysSoAndOffersNoRestore) {
    for (bool withServices : {true, false}) {
        auto page = place(new SystemLedgerPage(toast()), withServices);
        EXPECT_EQ(subtitleOf(page.get()), "Nothing changed yet — anything Vantry changes is recorded here");
        ASSERT_TRUE(page->list()->emptyText());
        EXPECT_EQ(page->list()->emptyText()->text().toStdString(), SystemTweakWording::emptyLedger);
        EXPECT_FALSE(page->restoreAllButton());
        page->askToRestoreAll();
        EXPECT_FALSE(page->confirmation());
    }
}

TEST_F(Pages, EachEntryShowsWhatWasThereAndWhatWasWritten) {
    prefs->values[{kKeyboard, "delay"}] = V::integer(500);
    QCoro::waitFor(system->tweaks().apply({{"delay", std::nullopt}}, kKeyboard));
    QCoro::waitFor(system->keyboard().set(KeyboardKey::pressAndHold(), V::boolean(false)));
    auto page = place(new SystemLedgerPage(toast()));
    EXPECT_EQ(subtitleOf(page.get()), "2 settings changed, each with the value that was there before");
    QStringList texts = test::shownTexts(page->list());
    // The names are selectable labels.
    for (const QLabel* label : page->list()->findChildren<QLabel*>()) texts << label->text();
    // Each setting by its title and its values with their unit, never by its key.
    EXPECT_TRUE(texts.contains("Delay until repeat"));
    EXPECT_TRUE(texts.contains("Repeat a held key"));
    for (const auto& text : texts) {
        EXPECT_FALSE(text.contains("gsettings:")) << text.toStdString();
        EXPECT_TRUE(text != "delay" && text != "repeat" && !text.contains("peripherals")) << text.toStdString();
    }
    // The desktop's default chosen: the old value, then "removed".
    EXPECT_TRUE(texts.contains("500 ms"));
    EXPECT_TRUE(texts.contains("removed"));
    // A key that was unset, now a Boolean true.
    EXPECT_TRUE(texts.contains("was unset"));
    EXPECT_TRUE(texts.contains("1"));
    ASSERT_EQ(page->list()->revertButtons().size(), 2u);
    EXPECT_EQ(page->list()->revertButtons()[0]->toolTip(), "Writes back the value that was there before");
    EXPECT_EQ(page->list()->revertButtons()[1]->toolTip(), "Removes the key, putting it back to the desktop's default");
}

TEST_F(Pages, RestoringThreeAsksFirstThenEmptiesTheListWithOneToast) {
    changeThree();
    auto page = place(new SystemLedgerPage(toast()));
    EXPECT_EQ(subtitleOf(page.get()), "3 settings changed, each with the value that was there before");
    ASSERT_TRUE(page->restoreAllButton());
    page->restoreAllButton()->click();
    ASSERT_TRUE(page->confirmation());
    EXPECT_EQ(page->confirmation()->titleLabel()->text(), "Put all 3 settings back?");
    page->confirmation()->confirm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->inFlight() == 0; }, 5000));
    EXPECT_TRUE(system->tweaks().entries().empty());
    EXPECT_TRUE(page->list()->emptyText());
    EXPECT_EQ(toasts, (std::vector<RecordedToast>{{"Restored 3 settings", ToastStyle::success, "arrow.uturn.backward"}}));
    EXPECT_TRUE(prefs->values.empty());  // every key was unset before
}

TEST_F(Pages, ARestoreWhereEveryRevertFailsKeepsTheListAndSaysBothCounts) {
    changeThree();
    for (const char* key : {"delay", "repeat-interval", "repeat"}) prefs->refused.insert({kKeyboard, key});
    auto page = place(new SystemLedgerPage(toast()));
    page->askToRestoreAll();
    ASSERT_TRUE(page->confirmation());
    page->confirmation()->confirm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->inFlight() == 0; }, 5000));
    EXPECT_EQ(system->tweaks().entries().size(), 3u);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].text, "Put 0 back, but 3 couldn't be restored — those are still in this list.");
    EXPECT_EQ(toasts[0].style, ToastStyle::error);
}

TEST_F(Pages, ARevertDisablesEveryButtonUntilItEndsAndAFailureStaysListed) {
    QCoro::waitFor(system->keyboard().set(KeyboardKey::initialKeyRepeat(), V::integer(20)));
    auto page = place(new SystemLedgerPage(toast()));
    EXPECT_EQ(subtitleOf(page.get()), "1 setting changed, with the value that was there before");
    page->askToRestoreAll();
    ASSERT_TRUE(page->confirmation());
    EXPECT_EQ(page->confirmation()->titleLabel()->text(), "Put this setting back?");
    page->confirmation()->cancel();

    prefs->refused.insert({kKeyboard, "delay"});
    prefs->writeDelay = std::chrono::milliseconds(200);
    test::click(page->list()->revertButtons()[0]);
    EXPECT_EQ(page->inFlight(), 1);
    for (auto* button : page->list()->revertButtons()) EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(page->restoreAllButton());
    EXPECT_FALSE(page->restoreAllButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->inFlight() == 0; }, 5000));
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].text, SystemTweakWording::revertFailed("Delay until repeat"));
    ASSERT_EQ(page->list()->revertButtons().size(), 1u);
    EXPECT_TRUE(page->list()->revertButtons()[0]->isEnabled());
}

TEST_F(Pages, WithNothingStoredTheKeyboardShowsTheTablesValues) {
    auto page = place(new KeyboardSettingsPage(toast()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->group()->stepper("KeyRepeat").has_value(); }, 5000));
    QApplication::processEvents();
    EXPECT_EQ(subtitleOf(page.get()), SystemTweakWording::keyboardSubtitle);
    ASSERT_TRUE(page->group()->repeatSwitch());
    EXPECT_FALSE(page->group()->repeatSwitch()->isOn());
    auto delay = page->group()->stepper("InitialKeyRepeat");
    auto interval = page->group()->stepper("KeyRepeat");
    ASSERT_TRUE(delay && interval);
    // The desktop's own defaults, in its milliseconds, no step number.
    EXPECT_EQ(delay->title->text(), "Delay until repeat: 500 ms");
    EXPECT_EQ(delay->caption->text(), "Also reachable in the desktop's settings");
    EXPECT_EQ(interval->title->text(), "Repeat rate: 30 ms");
    EXPECT_EQ(interval->caption->text(), "Also reachable in the desktop's settings");
}

// A step is 10 ms within the range the desktop declares; a value held
// outside it steps back in, and the last step stops at its end.
TEST_F(Pages, StepsMoveTenMillisecondsWithinTheDesktopsRange) {
    const struct {
        std::int64_t stored;
        std::optional<IntegerRange> range;
        bool up;
        std::optional<std::int64_t> written;  // none: the button is off
    } cases[] = {
        {500, std::nullopt, true, 510},
        {500, std::nullopt, false, 490},
        {495, IntegerRange{100, 2000}, true, 505},
        {1995, IntegerRange{100, 2000}, true, 2000},
        {2000, IntegerRange{100, 2000}, true, std::nullopt},
        {105, IntegerRange{100, 2000}, false, 100},
        {5000, IntegerRange{100, 2000}, false, 2000},
        {0, std::nullopt, false, std::nullopt},
        {4'294'967'295, std::nullopt, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.up ? " up" : " down"));
        std::optional<PreferenceValue> written;
        KeyboardConfiguration configuration;
        configuration.initialKeyRepeat = c.stored;
        configuration.initialKeyRepeatRange = c.range;
        KeyboardGroupView group(configuration, {KeyboardKey::initialKeyRepeat()}, false, {},
                                [&](const KeyboardKey&, std::optional<PreferenceValue> value) { written = value; });
        group.resize(600, 300);
        group.show();
        QApplication::processEvents();
        auto stepper = group.stepper("InitialKeyRepeat");
        ASSERT_TRUE(stepper);
        QAbstractButton* button = c.up ? stepper->increase : stepper->decrease;
        EXPECT_EQ(button->isEnabled(), c.written.has_value());
        if (!c.written) continue;
        test::click(button);
        EXPECT_EQ(written, V::integer(*c.written));
    }
}

TEST_F(Pages, AStepDownWritesTheDesktopsMillisecondsAndReadsBackPastTheSlider) {
    // The end of the desktop's own slider.
    prefs->values[{kKeyboard, "delay"}] = V::integer(100);
    auto page = place(new KeyboardSettingsPage(toast()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->configuration().initialKeyRepeat == 100; }, 5000));
    EXPECT_EQ(page->group()->stepper("InitialKeyRepeat")->caption->text(), "Also reachable in the desktop's settings");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->group()->stepper("InitialKeyRepeat").has_value(); }, 5000));
    prefs->writeDelay = std::chrono::milliseconds(100);
    test::click(page->group()->stepper("InitialKeyRepeat")->decrease);
    // While the write runs every control is off.
    EXPECT_EQ(page->inFlight(), 1);
    EXPECT_FALSE(page->group()->repeatSwitch()->isEnabled());
    EXPECT_FALSE(page->group()->stepper("KeyRepeat")->increase->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->inFlight() == 0; }, 5000));
    EXPECT_EQ(prefs->values.at({kKeyboard, "delay"}), V::integer(90));
    EXPECT_EQ(page->configuration().initialKeyRepeat, 90);
    EXPECT_EQ(page->group()->stepper("InitialKeyRepeat")->title->text(), "Delay until repeat: 90 ms");
    EXPECT_EQ(page->group()->stepper("InitialKeyRepeat")->caption->text(), "Past the desktop's slider");
    EXPECT_TRUE(toasts.empty());

    // Turning "Repeat a held key" on writes the desktop's repeat switch on.
    test::click(page->group()->repeatSwitch());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->inFlight() == 0; }, 5000));
    EXPECT_EQ(prefs->values.at({kKeyboard, "repeat"}), V::boolean(true));
    EXPECT_TRUE(page->group()->repeatSwitch()->isOn());
    auto entries = system->tweaks().entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].key, "repeat");
}

TEST_F(Pages, AWriteTheDesktopRefusesIsAnErrorToast) {
    prefs->refused.insert({kKeyboard, "repeat-interval"});
    auto page = place(new KeyboardSettingsPage(toast()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->group()->stepper("KeyRepeat").has_value(); }, 5000));
    test::click(page->group()->stepper("KeyRepeat")->increase);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->inFlight() == 0; }, 5000));
    ASSERT_EQ(toasts.size(), 1u);
    // Named by the desktop's own key, never the page's.
    EXPECT_EQ(toasts[0].text, "Couldn't change repeat-interval — the desktop didn't accept the change.");
    EXPECT_EQ(toasts[0].style, ToastStyle::error);
    EXPECT_EQ(page->group()->stepper("KeyRepeat")->title->text(), "Repeat rate: 30 ms");
}

TEST_F(Pages, SearchKeepsMatchingControlsAndDropsEmptySections) {
    struct Case {
        QString query;
        bool holding;
        bool delay;
        bool interval;
    };
    const Case cases[] = {{"repeat", true, true, true}, {"initial", false, true, false},
                          {"PRESSANDHOLD", true, false, false}, {"accent", false, false, false}, {"", true, true, true}};
    const auto all = KeyboardKey::all();
    for (const auto& c : cases) {
        KeyboardGroupView group({}, {all.begin(), all.end()}, false, c.query, {});
        EXPECT_EQ(group.repeatSwitch() != nullptr, c.holding) << c.query.toStdString();
        EXPECT_EQ(group.stepper("InitialKeyRepeat").has_value(), c.delay) << c.query.toStdString();
        EXPECT_EQ(group.stepper("KeyRepeat").has_value(), c.interval) << c.query.toStdString();
        EXPECT_EQ(group.sectionHeaders().size(), std::size_t(c.holding) + std::size_t(c.delay || c.interval));
    }
    // A key with no counterpart here shows no control, whatever the search.
    KeyboardGroupView partial({}, {KeyboardKey::keyRepeat()}, false, {}, {});
    EXPECT_FALSE(partial.repeatSwitch());
    EXPECT_FALSE(partial.stepper("InitialKeyRepeat"));
    EXPECT_TRUE(partial.stepper("KeyRepeat"));
}

TEST_F(Pages, TheSystemPageListsGroupsWithSettingsHereAndTheLedgerWithItsCount) {
    std::vector<std::optional<SystemGroup>> opened;
    auto open = [&](std::optional<SystemGroup> group) { opened.push_back(group); };
    {
        // No services: no group rows, no count, the general subtitle.
        auto page = place(new DesktopSystemView(open), false);
        EXPECT_EQ(subtitleOf(page.get()), "Desktop settings Vantry can change — and put back");
        EXPECT_FALSE(page->groupRow(SystemGroup::keyboard));
        ASSERT_TRUE(page->ledgerRow());
        EXPECT_FALSE(page->ledgerRow()->label()->statusText());
        EXPECT_FALSE(page->strip()->isVisibleTo(page.get()));
    }
    QCoro::waitFor(system->keyboard().set(KeyboardKey::keyRepeat(), V::integer(1)));
    auto page = place(new DesktopSystemView(open));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->groupRow(SystemGroup::keyboard) != nullptr; }, 5000));
    EXPECT_EQ(subtitleOf(page.get()), "1 setting changed by Vantry — every one reversible");
    ASSERT_TRUE(page->ledgerRow()->label()->statusText());
    EXPECT_EQ(page->ledgerRow()->label()->statusText()->text(), "1 change");
    EXPECT_FALSE(page->groupRow(SystemGroup::keyboard)->label()->statusText());  // no findings, no count
    EXPECT_FALSE(page->groupRow(SystemGroup::screenshots));  // no settings of these here yet
    EXPECT_FALSE(page->groupRow(SystemGroup::dock));
    test::click(page->groupRow(SystemGroup::keyboard));
    test::click(page->ledgerRow());
    EXPECT_EQ(opened, (std::vector<std::optional<SystemGroup>>{SystemGroup::keyboard, std::nullopt}));

    // After putting everything back the count is gone.
    QCoro::waitFor(system->tweaks().restoreAll());
    page->rebuild();
    EXPECT_EQ(subtitleOf(page.get()), "Desktop settings Vantry can change — and put back");
    EXPECT_FALSE(page->ledgerRow()->label()->statusText());

    // A desktop without the keys: the group leaves the page.
    prefs->missing = {{kKeyboard, "delay"}, {kKeyboard, "repeat-interval"}, {kKeyboard, "repeat"}};
    page->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->groupRow(SystemGroup::keyboard) == nullptr; }, 5000));
}

// Every row of the tweak key table names its setting and says the unit of a
// figure, so no page or ledger row falls back on a key.
TEST(SystemTweakWordingTest, EveryTableRowCarriesATitleAndFiguresAUnit) {
    for (const auto& row : DesktopTweakKeys::all()) {
        SCOPED_TRACE(std::string(row.desktopDomain) + " " + std::string(row.desktopKey));
        EXPECT_FALSE(row.title.empty());
        const bool figure = row.conversion == TweakConversion::milliseconds ||
                            row.conversion == TweakConversion::seconds;
        EXPECT_EQ(row.unit.empty(), !figure);
        EXPECT_EQ(DesktopTweakKeys::forDesktopKey(row.desktopDomain, row.desktopKey)->title, row.title);
    }
    const struct {
        PreferenceLedgerEntry entry;
        std::optional<V> value;
        const char* title;
        const char* text;
    } cases[] = {
        {{kKeyboard, "delay"}, V::integer(500), "Delay until repeat", "500 ms"},
        {{kKeyboard, "repeat"}, V::boolean(true), "Repeat a held key", "1"},
        {{"gsettings:org.gnome.shell.extensions.dash-to-dock", "show-delay"}, V::real(0.25),
         "Delay before the dock shows", "0.25 s"},
        {{kKeyboard, "delay"}, std::nullopt, "Delay until repeat", "removed"},
        {{"gsettings:org.example.unknown", "some-key"}, V::integer(3), "some-key", "3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemTweakWording::entryTitle(c.entry), c.title);
        EXPECT_EQ(SystemTweakWording::entryValueText(c.entry, c.value, false), c.text);
    }
}

// The window closing while the page still reads: the services it was given
// are gone, so the rest of the reading asks nothing of them.
TEST_F(Pages, ServicesTakenAwayMidReadingAreNotAskedAgain) {
    services.finderSettings = &system->finder();
    services.dockSettings = &system->dock();
    auto page = std::unique_ptr<DesktopSystemView>(new DesktopSystemView([](auto) {}));
    bool refreshed = false;
    QObject::connect(page.get(), &DesktopSystemView::refreshed, [&] { refreshed = true; });
    KitEnvironment::setOverrides(page.get(), EnvironmentOverrides{.services = &services});
    page->resize(900, 700);
    page->show();  // the reading starts and waits on the keyboard's keys
    KitEnvironment::setOverrides(page.get(), EnvironmentOverrides{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshed; }, 5000));
    EXPECT_FALSE(page->groupRow(SystemGroup::finder));
    EXPECT_FALSE(page->groupRow(SystemGroup::dock));
}

TEST(SystemTweakWordingTest, ValuesReadAsTheLedgerShowsThem) {
    using SystemTweakWording::valueText;
    const std::tuple<std::optional<V>, bool, const char*> cases[] = {
        {V::boolean(true), false, "1"},   {V::boolean(false), true, "0"},  {V::real(0.5), false, "0.5"},
        {V::real(1.0), false, "1.0"},     {V::integer(15), false, "15"},   {V::string("'a b'"), false, "'a b'"},
        {std::nullopt, true, "was unset"}, {std::nullopt, false, "removed"},
    };
    for (const auto& [value, previous, text] : cases) EXPECT_EQ(valueText(value, previous), text);
    EXPECT_EQ(SystemTweakWording::stepperTitle("Delay until repeat", 500), "Delay until repeat: 500 ms");
    EXPECT_EQ(SystemTweakWording::stepperCaption(false), "Also reachable in the desktop's settings");
    EXPECT_EQ(SystemTweakWording::stepperCaption(true), "Past the desktop's slider");
    EXPECT_FALSE(SystemTweakWording::restoreAllToast({0, 0}));
    EXPECT_EQ(SystemTweakWording::issueCount(2), "2 issues");
    EXPECT_EQ(SystemTweakWording::changeCount(3), "3 changes");
}

}  // namespace
}  // namespace systemPagesTest
}  // namespace vantry

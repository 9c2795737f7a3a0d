// The settings window driven as a user would: tabs, Escape and close, every
// control's write into the store (read back from the file), the language
// confirmation, the editor menu, the Privacy rows and the helper's group.
#include "FakeShellServices.h"
#include "SettingsWindowFixture.h"

#include "app/services/LocalizationManager.h"
#include "app/services/VantryModel.h"
#include "developer/services/ToolsState.h"
#include "helper/services/FanServicing.h"
#include "model/AppDefaults.h"
#include "model/services/SettingsState.h"
#include "monitoring/services/DiagnoseService.h"
#include "app/PermissionCatalog.h"
#include "app/services/PermissionsServicing.h"
#include "app/services/PermissionsState.h"
#include "app/views/AppearanceSettingsTab.h"
#include "app/views/GeneralSettingsTab.h"
#include "app/views/HelperSettingsGroup.h"
#include "app/views/LanguagePicker.h"
#include "app/views/PrivacySettingsTab.h"
#include "app/views/ScanEffectPicker.h"
#include "app/views/SettingsWindow.h"
#include "support/MotionChecks.h"
#include "ui/views/ToggleSwitch.h"
#include "support/TestEnvironment.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ModeStrip.h"
#include "ui/views/ScanFrameArtwork.h"
#include "ui/views/SettingsRow.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include "ui/views/MotionEffect.h"
#include <QScrollArea>
#include <gtest/gtest.h>

namespace vantry {
namespace settingsWindowTest {
namespace {

// The permissions, fans and diagnosis services as the window reaches them,
// each call recorded by name into the shared log.
class RecordingServices final : public PermissionsServicing, public FanServicing, public DiagnoseServicing {
public:
    explicit RecordingServices(std::vector<std::string>& log) : calls(log) {}
    std::vector<std::string>& calls;
    bool asks = true;
    bool mails = false;  // whether xdg-email is there

    void ask(PermissionID id) override { calls.push_back("ask " + std::string(rawValue(id))); }
    void recheck(PermissionID) override {}
    void openSettings(PermissionID) override {}
    bool canOpenSettings(PermissionID) const override { return asks; }
    bool canAsk(PermissionID) const override { return asks; }
    void settleAwaitingGrants() override {}
    void relaunch() override { calls.push_back("relaunch"); }

    void refresh() override {}
    void setMode(FanMode) override {}
    void enableHelper(bool) override { calls.push_back("enableHelper"); }
    QCoro::Task<bool> turnOnHelper() override {
        calls.push_back("turnOnHelper");
        co_return true;
    }
    void removeHelper() override { calls.push_back("removeHelper"); }
    void verifyHelperVersion() override {}

    void copyMemoryDiagnosis() override { calls.push_back("copyMemoryDiagnosis"); }
    bool saveMemoryDiagnosis(const std::string& path) override {
        calls.push_back("saveMemoryDiagnosis " + path);
        return true;
    }
    bool canEmailMemoryDiagnosis() override { return mails; }
    void emailMemoryDiagnosis() override { calls.push_back("emailMemoryDiagnosis"); }
    void startBuildDemo() override {}
    void stopBuildDemo() override {}
};

struct SettingsWindowTest : test::SettingsWindowFixture {
    SettingsWindowTest() {
        fake.services.permissions = &recording;
        fake.services.fans = &recording;
        fake.services.diagnose = &recording;
        model.setShell(&fake, &shellLifetime);
    }

    // A window over the model and the fakes, with the given shipped languages.
    std::unique_ptr<SettingsWindow> open(SettingsTab tab, std::vector<std::string> languages = {"en"}) {
        return openWindow(tab, std::move(languages), {"Kate", "R&D Edit", "gedit"});
    }

    RecordingServices recording{fake.calls};
};

using test::pickSegment;

// MARK: - The window

TEST_F(SettingsWindowTest, TheWindowOpensOnTheModelsTabAndTheStripSwitchesTabsWithoutWritingBack) {
    auto window = open(SettingsTab::appearance);
    EXPECT_EQ(window->windowTitle(), "Vantry Settings");
    EXPECT_EQ(window->minimumSize(), QSize(720, 640));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(model.showSettings());
    EXPECT_TRUE(body<AppearanceSettingsTab>(*window));
    EXPECT_TRUE(window->tabButton(SettingsTab::appearance)->isSelected());

    struct Case {
        SettingsTab tab;
        const char* bodyClass;
    };
    const std::vector<Case> cases{{SettingsTab::privacy, "vantry::PrivacySettingsTab"},
                                  {SettingsTab::general, "vantry::GeneralSettingsTab"},
                                  {SettingsTab::menuBar, "vantry::MenuBarSettingsTab"},
                                  {SettingsTab::maintenance, "vantry::MaintenanceSettingsTab"},
                                  {SettingsTab::autopilot, "vantry::AutopilotSettingsTab"},
                                  {SettingsTab::appearance, "vantry::AppearanceSettingsTab"}};
    for (const auto& c : cases) {
        QTest::mouseClick(window->tabButton(c.tab), Qt::LeftButton);
        EXPECT_EQ(window->tab(), c.tab);
        for (SettingsTab other : allCases<SettingsTab>()) {
            EXPECT_EQ(window->tabButton(other)->isSelected(), other == c.tab);
        }
        EXPECT_STREQ(window->body()->metaObject()->className(), c.bodyClass);
    }
    // The strip's choice stays in the window: opened again, it shows the model's tab.
    EXPECT_EQ(model.settingsTab(), SettingsTab::appearance);
    QTest::mouseClick(window->tabButton(SettingsTab::privacy), Qt::LeftButton);
    window->close();
    window->present();
    EXPECT_EQ(window->tab(), SettingsTab::appearance);
    // The tabs are named by their raw values and read as selected or not.
    EXPECT_EQ(window->tabButton(SettingsTab::menuBar)->text(), "Status Panel");
}

// Another tab's body fades in growing from 0.985 about its top edge; under
// Reduce Motion it is simply there.
TEST_F(SettingsWindowTest, ATabsBodyFadesAndGrowsInOrIsThereAtOnceUnderReduceMotion) {
    for (const bool reduceMotion : {false, true}) {
        auto window = open(SettingsTab::general);
        test::setReduceMotion(*window, reduceMotion);
        auto* scroll = window->findChild<QScrollArea*>();
        ASSERT_TRUE(scroll);
        EXPECT_EQ(MotionEffect::find(scroll->widget()), nullptr) << "the first body is simply there";
        QTest::mouseClick(window->tabButton(SettingsTab::privacy), Qt::LeftButton);
        if (reduceMotion) {
            EXPECT_TRUE(test::stillAsItIs(scroll->widget()));
            continue;
        }
        MotionEffect* motion = MotionEffect::find(scroll->widget());
        ASSERT_TRUE(motion);
        EXPECT_TRUE(motion->isAnimating());
        EXPECT_LT(motion->look().opacity, 1.0);
        EXPECT_LT(motion->look().scale, 1.0);
        EXPECT_GE(motion->look().scale, 0.985);
        EXPECT_EQ(motion->anchor(), QPointF(0.5, 0)) << "grown about the top edge";
        test::settleMotion(scroll->widget());
        EXPECT_TRUE(test::stillAsItIs(scroll->widget()));
    }
}

TEST_F(SettingsWindowTest, EscapeAndTheCloseButtonCloseTheWindowAndLowerTheFlag) {
    auto window = open(SettingsTab::general);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(model.showSettings());

    window->present();
    EXPECT_TRUE(model.showSettings());
    QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(model.showSettings());
    EXPECT_EQ(window->closeButton()->accessibleName(), "Close Settings");
}

// MARK: - General

TEST_F(SettingsWindowTest, EveryGeneralControlWritesThroughTheModelIntoTheStore) {
    auto window = open(SettingsTab::general);
    auto* general = body<GeneralSettingsTab>(*window);
    ASSERT_TRUE(general);
    // One shipped language: no Language group.
    EXPECT_EQ(general->languagePicker(), nullptr);

    QSignalSpy fields(&model.settings(), &SettingsState::fieldChanged);
    pickSegment(general->temperaturePicker(), 2);
    EXPECT_EQ(model.settings().values().temperatureUnit, TempUnit::fahrenheit);
    EXPECT_EQ(general->temperaturePicker()->selected(), 2);
    general->menuBarOnlySwitch()->click();
    general->skipIntroSwitch()->click();
    EXPECT_TRUE(general->menuBarOnlySwitch()->isOn());
    EXPECT_TRUE(general->skipIntroSwitch()->isOn());
    EXPECT_EQ(fields.count(), 3);
    // Menu Bar Only also tells the app shell.
    EXPECT_EQ(fake.count("applyMenuBarOnly(on)"), 1u);

    const StoredSettings stored = reloaded();
    EXPECT_EQ(stored.settings.temperatureUnit, TempUnit::fahrenheit);
    EXPECT_TRUE(stored.settings.menuBarOnly);
    EXPECT_TRUE(stored.settings.skipIntro);

    // Launch at Login goes to the app shell with the opposite of what the state holds.
    general->launchAtLoginSwitch()->click();
    EXPECT_EQ(fake.count("setLaunchAtLogin(on)"), 1u);
    EXPECT_FALSE(general->launchAtLoginSwitch()->isOn());  // the shell has not changed the state
    model.settings().setLaunchAtLogin(true);
    EXPECT_TRUE(general->launchAtLoginSwitch()->isOn());
    general->launchAtLoginSwitch()->click();
    EXPECT_EQ(fake.count("setLaunchAtLogin(off)"), 1u);

    // Copy hands the diagnosis to the diagnose service.
    general->copyDiagnosisButton()->click();
    EXPECT_EQ(fake.count("copyMemoryDiagnosis"), 1u);
}

// Share offers what this desktop shares a text with: Save… always (the
// file the user chose goes to the service), Email… only where the mail
// client can be handed it.
TEST_F(SettingsWindowTest, ShareOffersSaveAndEmailWhereTheMailClientIsThere) {
    auto window = open(SettingsTab::general);
    auto* general = body<GeneralSettingsTab>(*window);
    ASSERT_TRUE(general);
    QToolButton* share = general->shareDiagnosisButton();
    ASSERT_TRUE(share && share->menu());
    EXPECT_EQ(share->accessibleName(), "Share diagnosis");
    EXPECT_EQ(share->popupMode(), QToolButton::InstantPopup);
    const auto entries = [share] {
        emit share->menu()->aboutToShow();
        QStringList texts;
        for (QAction* action : share->menu()->actions()) texts << action->text();
        return texts;
    };
    EXPECT_EQ(entries(), QStringList{"Save\u2026"});
    general->setSavePathChooser([](QWidget*) { return std::optional<std::string>("/chosen/Memory diagnosis.txt"); });
    share->menu()->actions()[0]->trigger();
    EXPECT_EQ(fake.count("saveMemoryDiagnosis /chosen/Memory diagnosis.txt"), 1u);
    // A dialog dismissed saves nothing.
    general->setSavePathChooser([](QWidget*) { return std::optional<std::string>(); });
    share->menu()->actions()[0]->trigger();
    EXPECT_EQ(std::ranges::count_if(fake.calls, [](const std::string& c) { return c.starts_with("saveMemory"); }), 1);

    recording.mails = true;
    EXPECT_EQ(entries(), (QStringList{"Save\u2026", "Email\u2026"}));
    share->menu()->actions()[1]->trigger();
    EXPECT_EQ(fake.count("emailMemoryDiagnosis"), 1u);
}

TEST_F(SettingsWindowTest, TheEditorMenuOffersTheDefaultAndEveryEditorAndStoresTheChoice) {
    auto window = open(SettingsTab::general);
    auto* editor = body<GeneralSettingsTab>(*window)->editorMenu();
    EXPECT_EQ(editor->label(), "System default");
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->choicesRead(); }, 5'000));
    std::unique_ptr<QMenu> menu(editor->buildMenu());
    QStringList titles;
    for (QAction* action : menu->actions()) titles << action->text();
    EXPECT_EQ(titles, (QStringList{"System default", "Kate", "R&&D Edit", "gedit"}));

    menu->actions().at(2)->trigger();
    EXPECT_EQ(model.tools().preferredEditor(), "R&D Edit");
    EXPECT_EQ(editor->label(), "R&D Edit");
    EXPECT_EQ(reloaded().preferredEditor, "R&D Edit");
    menu->actions().at(0)->trigger();
    EXPECT_EQ(model.tools().preferredEditor(), "");
    EXPECT_EQ(editor->label(), "System default");
    EXPECT_EQ(reloaded().preferredEditor, "");
}

TEST_F(SettingsWindowTest, ChangingTheLanguageAsksToReopenAndOnlyThenStoresAndRelaunches) {
    auto window = open(SettingsTab::general, {"en", "de", "fr"});
    auto* picker = body<GeneralSettingsTab>(*window)->languagePicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->itemText(0), "System");
    EXPECT_EQ(picker->count(), 4);
    const int german = picker->findData("de");
    ASSERT_GE(german, 0);
    EXPECT_EQ(picker->itemText(german), "Deutsch");

    // The language in force: nothing is asked.
    picker->choose(0);
    EXPECT_FALSE(picker->pendingLanguage());
    EXPECT_EQ(picker->confirmation(), nullptr);

    // Another, then Cancel: the override stays as it was.
    picker->choose(german);
    ASSERT_TRUE(picker->confirmation());
    EXPECT_EQ(picker->pendingLanguage(), std::optional<std::optional<std::string>>(std::string("de")));
    picker->confirmation()->cancel();
    EXPECT_FALSE(picker->pendingLanguage());
    EXPECT_EQ(localization->selection(), std::nullopt);
    EXPECT_EQ(picker->currentIndex(), 0);
    EXPECT_EQ(fake.count("relaunch"), 0u);

    // Again, then Reopen Now: stored, then the app relaunches.
    picker->choose(german);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->confirmation() != nullptr; }, 2'000));
    picker->confirmation()->confirm();
    EXPECT_EQ(localization->selection(), std::optional<std::string>("de"));
    EXPECT_EQ(fake.count("relaunch"), 1u);
    EXPECT_EQ(picker->currentIndex(), german);

    // "System" while an override is set removes it.
    QTest::qWait(10);
    picker->choose(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->confirmation() != nullptr; }, 2'000));
    picker->confirmation()->confirm();
    EXPECT_EQ(localization->selection(), std::nullopt);
    EXPECT_EQ(fake.count("relaunch"), 2u);
}

// MARK: - Appearance

TEST_F(SettingsWindowTest, ThemeAndScanEffectAreStoredAndFollowTheStateAndNoCardStyleIsOffered) {
    model.settings().set(&SettingsValues::cardStyle, CardStyle::liquid);
    auto window = open(SettingsTab::appearance);
    auto* appearance = body<AppearanceSettingsTab>(*window);
    ASSERT_TRUE(appearance);
    pickSegment(appearance->themePicker(), 2);
    QTest::mouseClick(appearance->scanEffectPicker()->tile(ScanEffect::off), Qt::LeftButton);
    const auto& values = model.settings().values();
    EXPECT_EQ(values.appearanceMode, AppearanceMode::dark);
    EXPECT_EQ(values.scanEffect, ScanEffect::off);
    const StoredSettings stored = reloaded();
    EXPECT_EQ(stored.settings.appearanceMode, AppearanceMode::dark);
    EXPECT_EQ(stored.settings.scanEffect, ScanEffect::off);
    // Every card here is drawn flat: the tab offers no card style, and the
    // style kept in the settings stays as it was.
    for (const KitText* text : appearance->findChildren<KitText*>()) {
        EXPECT_FALSE(text->text().contains(QStringLiteral("Card style"))) << text->text().toStdString();
        EXPECT_FALSE(text->text().contains(QStringLiteral("Liquid Glass"))) << text->text().toStdString();
    }
    QStringList rows;
    for (const SettingsRow* row : appearance->findChildren<SettingsRow*>()) rows << row->titleText()->text();
    EXPECT_EQ(rows, QStringList{QStringLiteral("Theme")});
    EXPECT_EQ(values.cardStyle, CardStyle::liquid);
    // The window takes the theme it was given.
    EXPECT_EQ(KitEnvironment::of(window.get()).colorScheme, ColorScheme::dark);

    // The selected tile is the only one outlined and read as selected.
    auto* picker = appearance->scanEffectPicker();
    for (ScanEffect effect : allCases<ScanEffect>()) {
        EXPECT_EQ(picker->tile(effect)->isSelected(), effect == ScanEffect::off);
        EXPECT_EQ(picker->tile(effect)->accessibleName(), ScanEffectTile::title(effect));
        EXPECT_TRUE(picker->tile(effect)->preview()->framed());
    }
    // A click in a tile's padding chooses it; the selected one chooses again.
    QSignalSpy fields(&model.settings(), &SettingsState::fieldChanged);
    QTest::mouseClick(picker->tile(ScanEffect::light), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(model.settings().values().scanEffect, ScanEffect::light);
    EXPECT_EQ(fields.count(), 1);
    AppDefaults::store().set("vantry.scanEffect", std::string("tampered"));
    QTest::mouseClick(picker->tile(ScanEffect::light), Qt::LeftButton);
    EXPECT_EQ(fields.count(), 1);
    EXPECT_EQ(reloaded().settings.scanEffect, ScanEffect::light);  // written again
}

// MARK: - Privacy

TEST_F(SettingsWindowTest, PermissionRowsSayTheirStateAndOfferTheActionThatFits) {
    using S = PermissionStatus;
    const auto& fda = PermissionDescriptor::forID(PermissionID::fullDiskAccess);
    const auto& apps = PermissionDescriptor::forID(PermissionID::appManagement);
    const auto& automation = PermissionDescriptor::forID(PermissionID::automation);
    struct Case {
        const PermissionDescriptor* descriptor;
        S status;
        bool pending;
        std::optional<std::string> target;
        QString lead;
    };
    const std::vector<Case> cases{
        {&fda, S::granted, true, {}, "Granted \u2014 relaunch Vantry to apply it. "},
        {&fda, S::granted, false, {}, "Granted. "},
        {&fda, S::denied, false, {}, "Not granted. "},
        {&fda, S::notDetermined, false, {}, "Not set up yet. "},
        {&apps, S::notDetermined, false, {}, "Asked for only when needed. "},
        {&automation, S::denied, false, std::string("Mail"), "The system blocked Vantry from controlling Mail. "},
        {&automation, S::denied, false, {}, "The system blocked this. "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrivacySettingsTab::statusLine(*c.descriptor, c.status, c.pending, c.target),
                  c.lead + QString::fromUtf8(c.descriptor->why.data(), static_cast<qsizetype>(c.descriptor->why.size())));
    }
    // Refused notifications mean no service answers: asking again opens
    // nothing, so the row says why instead.
    const auto& notifications = PermissionDescriptor::forID(PermissionID::notifications);
    struct Absent {
        PermissionID id;
        S status;
        std::optional<QString> why;
    };
    const QString noService = "No notification service is running on this desktop.";
    const std::vector<Absent> absent{
        {PermissionID::notifications, S::denied, noService},
        {PermissionID::notifications, S::granted, std::nullopt},
        {PermissionID::notifications, S::notDetermined, std::nullopt},
        {PermissionID::fullDiskAccess, S::denied, std::nullopt},
    };
    for (const auto& c : absent) EXPECT_EQ(PrivacySettingsTab::targetAbsent(c.id, c.status), c.why);
    EXPECT_EQ(PrivacySettingsTab::statusLine(notifications, S::denied, false, {}), noService);

    // Only what this computer has gets a row: no folder gate, no app-move gate.
    EXPECT_EQ(PrivacySettingsTab::listed(), (std::vector<PermissionID>{PermissionID::notifications}));
    const struct {
        PermissionID id;
        bool present;
    } presence[] = {
        {PermissionID::fullDiskAccess, false}, {PermissionID::appManagement, false},
        {PermissionID::automation, false},     {PermissionID::inputMonitoring, false},
        {PermissionID::notifications, true},   {PermissionID::privilegedHelper, true},
    };
    for (const auto& c : presence) EXPECT_EQ(PermissionDescriptor::forID(c.id).presentHere(), c.present) << rawValue(c.id);

    auto& permissions = model.permissions();
    permissions.record(PermissionID::fullDiskAccess, S::denied);
    permissions.record(PermissionID::notifications, S::denied);
    auto window = open(SettingsTab::privacy);
    auto* privacy = body<PrivacySettingsTab>(*window);
    ASSERT_TRUE(privacy);
    EXPECT_EQ(privacy->row(PermissionID::fullDiskAccess), nullptr);
    EXPECT_EQ(privacy->row(PermissionID::appManagement), nullptr);
    // No notification service: no button that would do nothing, and the row says why.
    EXPECT_EQ(privacy->row(PermissionID::notifications)->accessory(), nullptr);
    EXPECT_EQ(privacy->row(PermissionID::notifications)->subtitleText()->text(), noService);
    EXPECT_EQ(fake.count("ask notifications"), 0u);
    permissions.record(PermissionID::notifications, S::notDetermined);
    auto* allow = qobject_cast<QAbstractButton*>(privacy->row(PermissionID::notifications)->accessory());
    ASSERT_TRUE(allow);
    EXPECT_EQ(allow->text(), "Allow");
    allow->click();
    EXPECT_EQ(fake.count("ask notifications"), 1u);
    permissions.record(PermissionID::notifications, S::granted);
    auto* granted = qobject_cast<QAbstractButton*>(privacy->row(PermissionID::notifications)->accessory());
    ASSERT_TRUE(granted);
    EXPECT_EQ(granted->text(), "Granted");
    EXPECT_FALSE(granted->isEnabled());
    // Where the ask could only open settings this desktop lacks, no button.
    recording.asks = false;
    permissions.record(PermissionID::notifications, S::notDetermined);
    EXPECT_EQ(privacy->row(PermissionID::notifications)->accessory(), nullptr);
}

TEST_F(SettingsWindowTest, TheHelperGroupEnablesOrRemovesAfterAConfirmation) {
    auto& permissions = model.permissions();
    auto window = open(SettingsTab::privacy);
    auto* helper = body<PrivacySettingsTab>(*window)->helperGroup();
    EXPECT_FALSE(helper->approved());
    EXPECT_EQ(helper->statusRow()->subtitleText()->text(),
              "Not installed \u2014 enables fan control and password-free system maintenance.");
    auto* enable = qobject_cast<QAbstractButton*>(helper->statusRow()->accessory());
    ASSERT_TRUE(enable);
    EXPECT_EQ(enable->text(), "Enable");
    enable->click();
    EXPECT_EQ(fake.count("ask privilegedHelper"), 1u);

    // Installed but switched off: turning it on is the same ask.
    permissions.record(PermissionID::privilegedHelper, PermissionStatus::denied);
    EXPECT_FALSE(helper->approved());
    EXPECT_EQ(helper->statusRow()->subtitleText()->text(),
              "Installed but switched off \u2014 turn it on for fan control and password-free system maintenance.");
    auto* turnOn = qobject_cast<QAbstractButton*>(helper->statusRow()->accessory());
    ASSERT_TRUE(turnOn);
    EXPECT_EQ(turnOn->text(), "Turn On");
    turnOn->click();
    EXPECT_EQ(fake.count("ask privilegedHelper"), 2u);

    permissions.record(PermissionID::privilegedHelper, PermissionStatus::granted);
    EXPECT_TRUE(helper->approved());
    auto* remove = qobject_cast<RemoveHelperButton*>(helper->statusRow()->accessory());
    ASSERT_TRUE(remove);
    remove->button()->click();
    ASSERT_TRUE(remove->confirmation());
    EXPECT_EQ(fake.count("removeHelper"), 0u);  // only asked so far
    remove->confirmation()->cancel();
    EXPECT_EQ(fake.count("removeHelper"), 0u);
    QTest::qWait(10);
    remove->button()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return remove->confirmation() != nullptr; }, 2'000));
    remove->confirmation()->confirm();
    EXPECT_EQ(fake.count("removeHelper"), 1u);
}

TEST_F(SettingsWindowTest, APermissionWaitingForARelaunchOffersIt) {
    auto& permissions = model.permissions();
    permissions.record(PermissionID::notifications, PermissionStatus::granted);
    permissions.insertPendingRelaunch(PermissionID::notifications);
    auto window = open(SettingsTab::privacy);
    auto* row = body<PrivacySettingsTab>(*window)->row(PermissionID::notifications);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->subtitleText()->text().startsWith("Granted \u2014 relaunch Vantry to apply it. "));
    auto* relaunch = qobject_cast<QAbstractButton*>(row->accessory());
    ASSERT_TRUE(relaunch);
    EXPECT_EQ(relaunch->text(), "Relaunch");
    relaunch->click();
    EXPECT_EQ(fake.count("relaunch"), 1u);
}

}  // namespace
}  // namespace settingsWindowTest
}  // namespace vantry

#include "PopoverTestSupport.h"

#include "FakeShellServices.h"

#include "app/services/VantryModel.h"
#include "model/services/QuickToolsState.h"
#include "quicktools/QuickToolFakes.h"
#include "quicktools/views/QuickToolOptionsPanel.h"
#include "support/RecordingQuickTools.h"
#include "app/views/PopoverRail.h"
#include "support/MotionChecks.h"
#include "ui/KitClock.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/KitAnimation.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace popoverRailTest {
namespace {

using namespace popovertest;

struct Rail {
    Rail() {
        test::ensureApp();
        QuickToolsValues values;
        values.order = {QuickToolID::awake, QuickToolID::mic, QuickToolID::present, QuickToolID::files,
                        QuickToolID::eject};
        model.quickTools().setValues(values);
        rail = std::make_unique<PopoverRail>(model, std::nullopt);
        rail->show();
    }
    QString caption() const { return rail->findChild<KitText*>("railCaption")->text(); }

    test::KitClock clock;
    VantryModel model;
    std::unique_ptr<PopoverRail> rail;
};

TEST(PopoverRail, AToolThisComputerLacksHasNoDiscUntilItIsFound) {
    Rail rail;
    rail.rail->point(QuickToolID::mic, true);
    rail.model.quickTools().setAbsentTools({QuickToolID::mic, QuickToolID::files});
    EXPECT_EQ(rail.rail->tools(), (std::vector{QuickToolID::awake, QuickToolID::present, QuickToolID::eject}));
    EXPECT_EQ(rail.rail->disc(QuickToolID::mic), nullptr);
    EXPECT_EQ(rail.rail->findChildren<PopoverToolDisc*>().size(), 3);
    // The caption no longer speaks of a disc that left.
    EXPECT_FALSE(rail.rail->pointingAt().has_value());
    EXPECT_EQ(rail.caption(), QStringLiteral("Nothing is switched on."));
    QApplication::processEvents();
    rail.model.quickTools().setAbsentTools({});
    ASSERT_TRUE(rail.rail->disc(QuickToolID::mic));
    EXPECT_EQ(rail.rail->tools().size(), 5u);
}

TEST(PopoverRail, EjectWithNoDriveShowsWhyForOneAndAHalfSeconds) {
    Rail rail;
    PopoverToolDisc* eject = rail.rail->disc(QuickToolID::eject);
    ASSERT_TRUE(eject);
    EXPECT_FALSE(eject->available());
    EXPECT_FALSE(eject->offersOptions());
    EXPECT_EQ(rail.caption(), QStringLiteral("Nothing is switched on."));
    QTest::mouseClick(eject, Qt::LeftButton, Qt::NoModifier, eject->rect().center());
    EXPECT_TRUE(eject->failed());
    EXPECT_EQ(eject->symbol(), "exclamationmark.triangle.fill");
    EXPECT_EQ(rail.caption(), QStringLiteral("Eject \u2014 no external drives are connected"));
    rail.clock.advance(std::chrono::milliseconds(1000));
    // A second report restarts the count.
    rail.rail->press(QuickToolID::mic);
    EXPECT_EQ(rail.caption(), QStringLiteral("Off \u2014 apps can hear you again"));
    EXPECT_FALSE(eject->failed());
    rail.clock.advance(std::chrono::milliseconds(1000));
    EXPECT_TRUE(rail.rail->outcome().has_value());
    rail.clock.advance(std::chrono::milliseconds(600));
    EXPECT_FALSE(rail.rail->outcome().has_value());
    EXPECT_EQ(rail.caption(), QStringLiteral("Nothing is switched on."));
}

TEST(PopoverRail, DiscsShowTheirSwitchAndTheCaptionFollowsThePointer) {
    Rail rail;
    MountedVolume drive;
    drive.name = "Backup";
    drive.ejectable = true;
    rail.model.devices().setVolumes({drive});
    rail.model.quickTools().setMicMuted(true);
    PopoverToolDisc* mic = rail.rail->disc(QuickToolID::mic);
    EXPECT_TRUE(mic->isOn());
    EXPECT_EQ(mic->symbol(), "mic.slash.fill");
    EXPECT_EQ(rail.caption(), QStringLiteral("Microphone \u00b7 every app is muted \u2014 nothing else is on"));
    EXPECT_TRUE(rail.rail->disc(QuickToolID::eject)->available());
    // Onto the next disc before the last one's leave arrives.
    rail.rail->point(QuickToolID::awake, true);
    rail.rail->point(QuickToolID::eject, true);
    rail.rail->point(QuickToolID::awake, false);
    EXPECT_EQ(rail.caption(), QStringLiteral("Eject \u2014 unmounts every external drive"));
    rail.rail->point(QuickToolID::eject, false);
    rail.rail->point(QuickToolID::present, true);
    EXPECT_EQ(rail.caption(), QStringLiteral("Presenting \u2014 silences notifications and hides private readings"));
    rail.model.quickTools().setAwakeEnabled(true);
    rail.rail->point(QuickToolID::present, false);
    EXPECT_TRUE(rail.caption().startsWith(QStringLiteral("2 on \u2014 Awake"))) << rail.caption().toStdString();
}

// The disc eases to its hover look and springs to violet as its switch turns
// on; under Reduce Motion both change at once.
TEST(PopoverRail, ADiscEasesToItsHoverAndSpringsToItsSwitchOrChangesAtOnceUnderReduceMotion) {
    for (const bool reduceMotion : {false, true}) {
        Rail rail;
        test::setReduceMotion(*rail.rail, reduceMotion);
        PopoverToolDisc* mic = rail.rail->disc(QuickToolID::mic);
        ASSERT_TRUE(mic);
        const auto ground = [mic] { return mic->grab().toImage().pixelColor(PopoverToolDisc::kSide / 2, 3); };
        const QColor violet = qcolor(tokens::violet, KitEnvironment::of(mic));
        const QColor rest = ground();

        hover(*mic, true);
        if (reduceMotion) {
            EXPECT_EQ(mic->hoverAmount(), 1.0);
        } else {
            EXPECT_EQ(mic->hoverAmount(), 0.0) << "the hover eases in";
            ASSERT_TRUE(mic->hoverMotion().isAnimating());
            EXPECT_EQ(mic->hoverMotion().animation().totalDuration(), 120);
            mic->hoverMotion().animation().setCurrentTime(120);
        }
        const QColor hovered = ground();
        EXPECT_NE(hovered, rest) << reduceMotion;
        hover(*mic, false);
        if (!reduceMotion) mic->hoverMotion().animation().setCurrentTime(120);
        EXPECT_EQ(ground(), rest) << reduceMotion;

        rail.model.quickTools().setMicMuted(true);
        if (reduceMotion) {
            EXPECT_FALSE(mic->activeMotion().isAnimating());
        } else {
            EXPECT_EQ(mic->activeAmount(), 0.0) << "the switch springs over";
            ASSERT_TRUE(mic->activeMotion().isAnimating());
            mic->activeMotion().animation().setCurrentTime(mic->activeMotion().animation().totalDuration());
        }
        EXPECT_EQ(mic->activeAmount(), 1.0);
        EXPECT_EQ(ground(), violet) << reduceMotion;
    }
}

// A new caption fades in over the old one with the rail's spring; under
// Reduce Motion it simply replaces it.
TEST(PopoverRail, ANewCaptionFadesOverTheOldOrReplacesItUnderReduceMotion) {
    for (const bool reduceMotion : {false, true}) {
        Rail rail;
        test::setReduceMotion(*rail.rail, reduceMotion);
        auto* caption = rail.rail->findChild<KitText*>("railCaption");
        ASSERT_TRUE(caption && caption->isVisible());
        rail.rail->point(QuickToolID::present, true);
        EXPECT_EQ(rail.caption(), QStringLiteral("Presenting \u2014 silences notifications and hides private readings"));
        MotionEffect* motion = MotionEffect::find(caption);
        if (reduceMotion) {
            EXPECT_TRUE(!motion || motion->crossfadeOpacity() == 0.0) << "nothing of the old caption lingers";
            continue;
        }
        ASSERT_TRUE(motion);
        EXPECT_EQ(motion->crossfadeOpacity(), 1.0) << "the old sentence starts whole";
        KitAnimation& fade = motion->crossfadeAnimation();
        fade.setCurrentTime(fade.totalDuration());
        EXPECT_EQ(motion->crossfadeOpacity(), 0.0);
    }
}

// Every press goes through the quick tool acts: a one-off job lands with its
// checkmark and its sentence, a failure says why.
TEST(PopoverRail, OneOffToolsRunThroughTheActsAndSayWhatTheyDid) {
    test::KitClock clock;
    test::ensureApp();
    VantryModel model;
    QuickToolsValues values;
    values.order = {QuickToolID::dns, QuickToolID::ports};
    model.quickTools().setValues(values);
    test::RecordingQuickTools tools;
    AppServices services;
    services.quickTools = &tools;
    PopoverRail rail(model, services);
    rail.press(QuickToolID::dns);
    EXPECT_EQ(tools.calls, std::vector<std::string>{"flushDNS"});
    EXPECT_TRUE(rail.disc(QuickToolID::dns)->landed());
    EXPECT_EQ(rail.caption(), "DNS cache cleared.");
    rail.press(QuickToolID::ports);
    EXPECT_TRUE(rail.disc(QuickToolID::ports)->failed());
    EXPECT_EQ(rail.caption(), "Dev ports — nothing is listening on a development port");
}

// The name assistive technology reads for the disc's chevron; empty when it
// shows none.
QString chevronName(PopoverToolDisc& disc) {
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&disc);
    if (!read || read->childCount() == 0) return {};
    return read->child(0)->text(QAccessible::Name);
}

TEST(PopoverRail, EjectOffersItsDrivesFromTheChevronWhileOneIsThere) {
    test::KitClock clock;
    test::ensureApp();
    VantryModel model;
    QuickToolsValues values;
    values.order = {QuickToolID::awake, QuickToolID::mic, QuickToolID::eject};
    model.quickTools().setValues(values);
    test::PendingDevices devices;
    AppServices services;
    services.devices = &devices;
    PopoverRail rail(model, services);
    rail.show();
    PopoverToolDisc* eject = rail.disc(QuickToolID::eject);
    PopoverToolDisc* mic = rail.disc(QuickToolID::mic);
    ASSERT_TRUE(eject && mic);

    // No drive: no chevron under the pointer, and no list to open.
    hover(*eject, true);
    EXPECT_FALSE(eject->offersOptions());
    EXPECT_EQ(chevronName(*eject), QString());
    rail.toggleOptions(QuickToolID::eject);
    EXPECT_EQ(rail.panel(), nullptr);
    EXPECT_EQ(rail.openPanel(), std::nullopt);
    hover(*eject, false);

    MountedVolume backup;
    backup.id = "sdb1";
    backup.name = "Backup";
    backup.ejectable = true;
    MountedVolume cards = backup;
    cards.id = "sdc1";
    cards.name = "Cards";
    VolumeBlocker rsync;
    rsync.pid = 4242;
    rsync.command = "rsync";
    cards.blockers = {rsync};
    MountedVolume own = backup;
    own.id = "nvme0n1p2";
    own.name = "Data";
    own.isInternal = true;
    model.devices().setVolumes({backup, cards, own});

    // The chevron shows, and is read, only while the pointer is over the disc.
    EXPECT_TRUE(eject->offersOptions());
    EXPECT_EQ(chevronName(*eject), QString()) << "no pointer yet";
    hover(*eject, true);
    EXPECT_EQ(chevronName(*eject), QStringLiteral("Options for Eject"));
    hover(*mic, true);
    EXPECT_FALSE(mic->offersOptions());
    EXPECT_EQ(chevronName(*mic), QString());

    // Pressed through the chevron: every drive but the machine's own, in use or not.
    QAccessibleInterface* chevron = QAccessible::queryAccessibleInterface(eject)->child(0);
    ASSERT_TRUE(chevron && chevron->actionInterface());
    chevron->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(rail.openPanel(), QuickToolID::eject);
    ASSERT_TRUE(rail.panel());
    std::vector<std::string> titles;
    QuickToolOptionRowView* chosen = nullptr;
    for (auto* row : rail.panel()->findChildren<QuickToolOptionRowView*>()) {
        titles.push_back(row->row().title);
        if (row->row().id == "sdb1") chosen = row;
        if (row->row().id == "sdc1") {
            EXPECT_TRUE(row->row().unavailable.has_value()) << "held by rsync";
        }
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"All of them", "Backup", "Cards"}));
    ASSERT_TRUE(chosen);
    const QString before = QString::fromStdString(rail.caption());
    chosen->doAccessibleAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(devices.ejected, std::vector<std::string>{"sdb1"});
    EXPECT_EQ(rail.openPanel(), std::nullopt) << "a drive row closes the list";
    EXPECT_EQ(QString::fromStdString(rail.caption()), before) << "nothing is said before the eject reports";
    ASSERT_TRUE(devices.single);
    devices.single(std::nullopt);
    EXPECT_TRUE(eject->landed());
    EXPECT_EQ(eject->symbol(), "checkmark");
    EXPECT_NE(rail.caption().find("Backup"), std::string::npos) << rail.caption();
}

// Keep Awake as the service would switch it: the state follows.
class FakeQuickTools final : public test::RecordingQuickTools {
public:
    explicit FakeQuickTools(QuickToolsState& state) : state_(state) {}
    void setKeepAwake(bool on) override {
        calls.push_back(on);
        state_.setAwakeEnabled(on);
    }
    std::vector<bool> calls;

private:
    QuickToolsState& state_;
};

TEST(PopoverRail, AwakeSwitchesThroughTheServiceAndSaysSo) {
    test::KitClock clock;
    test::ensureApp();
    VantryModel model;
    QuickToolsValues values;
    values.order = {QuickToolID::awake, QuickToolID::eject};
    model.quickTools().setValues(values);
    FakeQuickTools tools(model.quickTools());
    AppServices services;
    services.quickTools = &tools;
    PopoverRail rail(model, services);
    PopoverToolDisc* awake = rail.disc(QuickToolID::awake);
    ASSERT_TRUE(awake);
    EXPECT_TRUE(awake->offersOptions());
    QTest::mouseClick(awake, Qt::LeftButton, Qt::NoModifier, awake->rect().center());
    EXPECT_EQ(tools.calls, std::vector<bool>{true});
    EXPECT_TRUE(awake->isOn());
    EXPECT_EQ(awake->symbol(), "cup.and.saucer.fill");
    EXPECT_FALSE(awake->landed()) << "a switch never shows the checkmark";
    EXPECT_EQ(rail.caption(), "On until you turn it off \u2014 press again to let it sleep");
    rail.press(QuickToolID::awake);
    EXPECT_EQ(tools.calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(rail.caption(), "Off \u2014 this computer can sleep again");
    // The options panel opens and closes from the same chevron.
    rail.toggleOptions(QuickToolID::awake);
    EXPECT_EQ(rail.openPanel(), QuickToolID::awake);
    ASSERT_TRUE(rail.panel());
    rail.toggleOptions(QuickToolID::awake);
    EXPECT_EQ(rail.openPanel(), std::nullopt);
}

}  // namespace
}  // namespace popoverRailTest
}  // namespace vantry

#include "model/StoredValues.h"
#include "app/services/VantryModel.h"
#include "model/AppDefaults.h"
#include "model/services/QuickToolsState.h"
#include "model/services/AppServices.h"
#include "app/views/PresentationCard.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ToggleSwitch.h"
#include "support/RecordingQuickTools.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace presentationCardTest {
namespace {

using Option = PresentationCard::Option;

std::optional<bool> storedBool(const char* key) {
    auto value = AppDefaults::store().object(key);
    return value ? value->boolReading() : std::nullopt;
}

struct Card {
    Card() {
        test::ensureApp();
        for (const char* key : {"vantry.pres.hideIcons", "vantry.pres.dnd", "vantry.pres.muteMic",
                                "vantry.pres.clearClip", PresentationCard::kFocusShortcutKey}) {
            AppDefaults::store().remove(key);
        }
        model.loadSettings();
        card = std::make_unique<PresentationCard>(model, [this] { ++dismissed; });
        card->show();
    }

    VantryModel model;
    int dismissed = 0;
    std::unique_ptr<PresentationCard> card;
};

TEST(PresentationCard, AFirstCardShowsTheDefaults) {
    Card c;
    EXPECT_TRUE(c.card->optionSwitch(Option::hideDesktopIcons)->isOn());
    EXPECT_TRUE(c.card->optionSwitch(Option::doNotDisturb)->isOn());
    EXPECT_TRUE(c.card->optionSwitch(Option::muteMic)->isOn());
    EXPECT_FALSE(c.card->optionSwitch(Option::clearClipboard)->isOn());
    EXPECT_TRUE(c.card->focusSection()->isVisible());
    EXPECT_EQ(c.card->shortcutField()->text(), "");
    EXPECT_EQ(c.card->shortcutField()->placeholderText(), "e.g. Toggle Focus");
    EXPECT_FALSE(c.card->presentationSwitch()->isOn());
    EXPECT_EQ(c.card->presentationSwitch()->accessibleName(), "Presentation Mode");
    EXPECT_EQ(c.card->optionSwitch(Option::muteMic)->accessibleName(), "Mute microphone");
    EXPECT_EQ(c.card->findChild<QWidget*>()->width(), PresentationCard::kWidth);
}

TEST(PresentationCard, AnOptionIsWrittenAndSavedWithTheOtherThree) {
    Card c;
    QTest::mouseClick(c.card->optionSwitch(Option::clearClipboard), Qt::LeftButton);
    EXPECT_TRUE(c.model.quickTools().values().presentationConfig.clearClipboard);
    EXPECT_TRUE(c.card->optionSwitch(Option::clearClipboard)->isOn());
    EXPECT_EQ(storedBool("vantry.pres.hideIcons"), true);
    EXPECT_EQ(storedBool("vantry.pres.dnd"), true);
    EXPECT_EQ(storedBool("vantry.pres.muteMic"), true);
    EXPECT_EQ(storedBool("vantry.pres.clearClip"), true);
    // Presentation mode itself is untouched, and nothing closes the card.
    EXPECT_FALSE(c.model.quickTools().presentationActive());
    EXPECT_EQ(c.dismissed, 0);
}

// The sheet lists only steps that can happen here: the desktop icons have
// no counterpart and are not offered; the microphone without pactl is
// marked, its switch drawn off and held, and says why.
TEST(PresentationCard, AStepThatCannotHappenHereIsLeftOffAndSaysWhy) {
    Card c;
    EXPECT_FALSE(c.card->optionRow(Option::hideDesktopIcons)->isVisible());
    EXPECT_TRUE(c.card->optionRow(Option::muteMic)->isVisible());
    EXPECT_FALSE(c.card->optionReason(Option::muteMic)->isVisible());
    EXPECT_TRUE(c.card->optionSwitch(Option::muteMic)->isEnabled());
    EXPECT_TRUE(c.card->optionSwitch(Option::muteMic)->isOn());

    c.model.quickTools().setUnavailable(QuickToolID::mic, "Muting needs pactl, which is not installed");
    QApplication::processEvents();
    // Drawn off and held, while the saved choice stays for a machine that has pactl.
    EXPECT_FALSE(c.card->optionSwitch(Option::muteMic)->isOn());
    EXPECT_TRUE(c.model.quickTools().values().presentationConfig.muteMic);
    EXPECT_TRUE(c.card->optionReason(Option::muteMic)->isVisible());
    EXPECT_EQ(c.card->optionReason(Option::muteMic)->text(),
              "Muting needs pactl, which is not installed, so this step is left out.");
    EXPECT_FALSE(c.card->optionSwitch(Option::muteMic)->isEnabled());
    EXPECT_EQ(c.card->optionSwitch(Option::muteMic)->accessibleDescription(), "Muting needs pactl, which is not installed");
    // The other steps stay as they were.
    EXPECT_TRUE(c.card->optionSwitch(Option::doNotDisturb)->isEnabled());
    EXPECT_FALSE(c.card->optionReason(Option::doNotDisturb)->isVisible());
}

TEST(PresentationCard, TheFocusShortcutIsKeptAsTypedAndSurvivesDoNotDisturbOff) {
    Card c;
    c.card->shortcutField()->setFocus();
    QTest::keyClicks(c.card->shortcutField(), "  Toggle Focus ");
    EXPECT_EQ(c.model.quickTools().values().focusShortcutName, "  Toggle Focus ");
    EXPECT_EQ(storedString(AppDefaults::store(), PresentationCard::kFocusShortcutKey), "  Toggle Focus ");

    QTest::mouseClick(c.card->optionSwitch(Option::doNotDisturb), Qt::LeftButton);
    EXPECT_FALSE(c.card->focusSection()->isVisible());
    EXPECT_EQ(c.model.quickTools().values().focusShortcutName, "  Toggle Focus ");
    QTest::mouseClick(c.card->optionSwitch(Option::doNotDisturb), Qt::LeftButton);
    EXPECT_TRUE(c.card->focusSection()->isVisible());
    EXPECT_EQ(c.card->shortcutField()->text(), "  Toggle Focus ");

    // A new card (a relaunch reads the same keys) shows the stored name.
    VantryModel relaunched;
    relaunched.loadSettings();
    PresentationCard again(relaunched, [] {});
    again.show();
    EXPECT_EQ(again.shortcutField()->text(), "  Toggle Focus ");
    EXPECT_TRUE(again.optionSwitch(Option::doNotDisturb)->isOn());
}

TEST(PresentationCard, TheMainSwitchFollowsTheStateAndWritesNothingItself) {
    Card c;
    // No quick tools service: flipping it leaves it where the state puts it.
    QTest::mouseClick(c.card->presentationSwitch(), Qt::LeftButton);
    EXPECT_FALSE(c.card->presentationSwitch()->isOn());
    EXPECT_FALSE(c.model.quickTools().presentationActive());
    EXPECT_FALSE(c.card->symbolIsGreen());
    // Whoever sets the state (the rail, the toolbox), the card follows.
    c.model.quickTools().setPresentationActive(true);
    EXPECT_TRUE(c.card->presentationSwitch()->isOn());
    EXPECT_TRUE(c.card->symbolIsGreen());
}

TEST(PresentationCard, TheMainSwitchAsksTheQuickToolsServiceForTheOtherState) {
    Card c;
    test::RecordingQuickTools tools;
    AppServices services;
    services.quickTools = &tools;
    KitEnvironment::setOverrides(c.card.get(), {.services = &services});
    QTest::mouseClick(c.card->presentationSwitch(), Qt::LeftButton);
    c.model.quickTools().setPresentationActive(true);
    QTest::mouseClick(c.card->presentationSwitch(), Qt::LeftButton);
    EXPECT_EQ(tools.calls, (std::vector<std::string>{"setPresentationMode(true)", "setPresentationMode(false)"}));
    // The state is the service's to write.
    EXPECT_TRUE(c.model.quickTools().presentationActive());
}

}  // namespace
}  // namespace presentationCardTest
}  // namespace vantry

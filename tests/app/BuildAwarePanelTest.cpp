#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"

#include "app/services/VantryModel.h"
#include "app/views/BuildAwarePanel.h"
#include "app/views/BuildAwareWindow.h"
#include "model/AppDefaults.h"
#include "model/services/AppServices.h"
#include "monitoring/services/DiagnoseService.h"
#include "app/services/AutopilotState.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/ToggleSwitch.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/VantryButton.h"

#include <QImage>
#include <QTest>

#include <cstdlib>

#include <gtest/gtest.h>

namespace vantry {
namespace buildAwarePanelTest {
namespace {

struct RecordingDiagnose final : DiagnoseServicing {
    int started = 0;
    int stopped = 0;
    void copyMemoryDiagnosis() override {}
    bool saveMemoryDiagnosis(const std::string&) override { return false; }
    bool canEmailMemoryDiagnosis() override { return false; }
    void emailMemoryDiagnosis() override {}
    void startBuildDemo() override { ++started; }
    void stopBuildDemo() override { ++stopped; }
};

class BuildAwarePanelTest : public ::testing::Test {
protected:
    BuildAwarePanelTest() {
        test::ensureApp();
        AppDefaults::store().remove("vantry.pauseBuilds");
        services.diagnose = &diagnose;
    }
    ~BuildAwarePanelTest() override { AppDefaults::store().remove("vantry.pauseBuilds"); }

    VantryModel model;
    RecordingDiagnose diagnose;
    AppServices services;
};

TEST_F(BuildAwarePanelTest, ThePhaseCardAndTheExampleButtonFollowThePhase) {
    BuildAwarePanel panel(model);
    KitEnvironment::setOverrides(&panel, EnvironmentOverrides{.services = &services});
    panel.show();
    struct Case {
        BuildPhase phase;
        QString title;
        QString button;
    };
    const Case cases[] = {
        {BuildPhase::watching, "Watching", "▶  See an example build"},
        {BuildPhase::warming, "Build warming up", "↺  Reset"},
        {BuildPhase::running, "Build running", "↺  Reset"},
        {BuildPhase::doneIdle, "Build done · you're idle", "↺  Reset"},
    };
    for (const Case& c : cases) {
        model.autopilot().setBuildPhase(c.phase);
        EXPECT_EQ(panel.phaseTitle()->text(), c.title);
        EXPECT_EQ(panel.exampleButton()->text(), c.button);
    }
    model.autopilot().setBuildPhase(BuildPhase::watching);
    test::click(panel.exampleButton());
    EXPECT_EQ(diagnose.started, 1);
    model.autopilot().setBuildPhase(BuildPhase::running);
    test::click(panel.exampleButton());
    EXPECT_EQ(diagnose.stopped, 1);
    // Closing the window resets the example.
    panel.hide();
    EXPECT_EQ(diagnose.stopped, 2);
}

TEST_F(BuildAwarePanelTest, TheSwitchStoresWhetherCleaningPausesDuringBuilds) {
    BuildAwareWindow window(&model);
    ASSERT_NE(window.panel(), nullptr);
    ToggleSwitch* pause = window.panel()->pauseSwitch();
    EXPECT_TRUE(pause->isOn());  // on unless the user turned it off
    EXPECT_EQ(pause->accessibleName(), "Pause cleaning during builds and compiles");
    // On, it is drawn in the build watch's green, not the kit's blue.
    pause->resize(pause->sizeHint());
    const QColor track = pause->grab().toImage().pixelColor(ToggleSwitch::kWidth / 4, ToggleSwitch::kHeight / 2);
    const QColor green = qcolor(Color(tokens::greenAccent), KitEnvironment::of(pause));
    EXPECT_LE(std::abs(track.red() - green.red()) + std::abs(track.green() - green.green()) +
                  std::abs(track.blue() - green.blue()),
              24)
        << track.name().toStdString() << " is not " << green.name().toStdString();
    test::click(pause);
    EXPECT_FALSE(model.autopilot().values().pauseDuringBuilds);
    EXPECT_FALSE(AppDefaults::boolValue("vantry.pauseBuilds", true));
    EXPECT_EQ(pause->accessibleValue(), "off");
    test::click(pause);
    EXPECT_TRUE(AppDefaults::boolValue("vantry.pauseBuilds", false));
    EXPECT_TRUE(pause->isOn());
}

TEST_F(BuildAwarePanelTest, WithoutServicesTheExampleDoesNothing) {
    BuildAwarePanel panel(model);
    panel.show();
    test::click(panel.exampleButton());
    EXPECT_EQ(diagnose.started, 0);
    EXPECT_EQ(model.autopilot().buildPhase(), BuildPhase::watching);
}

}  // namespace
}  // namespace buildAwarePanelTest
}  // namespace vantry

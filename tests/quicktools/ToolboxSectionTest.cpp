#include "quicktools/views/ToolboxSection.h"

#include "QuickToolFakes.h"
#include "quicktools/views/QuickToolControl.h"
#include "quicktools/views/QuickToolFace.h"
#include "quicktools/views/ToolboxGridLayout.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/DesignTokens.h"
#include "ui/views/ControlPillButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>

namespace vantry {
namespace toolboxSectionTest {
namespace {

class Toolbox : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }

    ToolboxSection& open(bool withServices = true, int width = 760) {
        section = std::make_unique<ToolboxSection>(world.quickTools, world.network);
        if (withServices) KitEnvironment::setOverrides(section.get(), {.services = &world.services});
        section->resize(width, 900);
        section->show();
        QApplication::processEvents();
        return *section;
    }
    std::vector<QuickToolID> gridTools() const {
        std::vector<QuickToolID> tools;
        for (QuickToolID tool : allCases<QuickToolID>())
            if (section->control(tool)) tools.push_back(tool);
        std::sort(tools.begin(), tools.end(), [this](QuickToolID a, QuickToolID b) {
            const QPoint pa = section->control(a)->pos(), pb = section->control(b)->pos();
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        return tools;
    }

    test::QuickToolWorld world;
    std::unique_ptr<ToolboxSection> section;
};

TEST_F(Toolbox, WithNothingOnEveryToolIsInTheGridInItsOwnOrder) {
    open();
    EXPECT_FALSE(section->switchedOnBlock()->isVisible());
    EXPECT_EQ(gridTools(), (std::vector<QuickToolID>{QuickToolID::awake, QuickToolID::mic, QuickToolID::present,
                                                     QuickToolID::files, QuickToolID::dns, QuickToolID::ip,
                                                     QuickToolID::ports, QuickToolID::eject, QuickToolID::strip}));
    EXPECT_EQ(section->gridNote()->text(), "Everything you can reach for, and the switches you have left off.");
}

TEST_F(Toolbox, AToolThisComputerLacksIsNotInTheGrid) {
    using T = QuickToolID;
    world.quickTools.setAbsentTools({T::mic, T::dns});
    open();
    EXPECT_EQ(gridTools(), (std::vector<QuickToolID>{T::awake, T::present, T::files, T::ip, T::ports, T::eject, T::strip}));
    EXPECT_EQ(section->control(T::mic), nullptr);
    // Back when the read-back finds it again.
    world.quickTools.setAbsentTools({T::dns});
    QApplication::processEvents();
    ASSERT_TRUE(section->control(T::mic));
    EXPECT_EQ(section->control(T::dns), nullptr);
    EXPECT_EQ(ToolboxSection::everythingElse({}, {T::awake}).front(), T::mic);
}

// Without pactl the microphone stays in the grid, unavailable: its row says
// why, and a press asks nothing of the service.
TEST_F(Toolbox, AToolThatCannotActHereStaysAndSaysWhy) {
    using T = QuickToolID;
    world.quickTools.setUnavailable(T::mic, "Muting needs pactl, which is not installed");
    open();
    QuickToolControl* mic = section->control(T::mic);
    ASSERT_TRUE(mic);
    EXPECT_EQ(mic->rowFace()->explanation()->text(), "Muting needs pactl, which is not installed");
    EXPECT_EQ(mic->accessibleDescription(), "Muting needs pactl, which is not installed");
    EXPECT_EQ(mic->accessibleName(), "Mute the microphone, unavailable");
    mic->press();
    EXPECT_TRUE(world.tools.calls.empty());
    // Once a sound server answers, it acts again.
    world.quickTools.setUnavailable(T::mic, std::nullopt);
    QApplication::processEvents();
    EXPECT_NE(mic->rowFace()->explanation()->text(), "Muting needs pactl, which is not installed");
    mic->press();
    EXPECT_EQ(world.tools.calls, std::vector<std::string>{"setMicMuted(true)"});
}

// While a tool's act runs long, its row says what it waits for in place of
// its explanation, and its button and accessible description say it too;
// a reason it cannot act comes first; the explanation comes back after.
TEST_F(Toolbox, AToolWhoseActRunsLongSaysWhatItWaitsFor) {
    using T = QuickToolID;
    const QString waiting = QStringLiteral("Waiting for pactl to mute the microphone\u2026");
    open();
    QuickToolControl* mic = section->control(T::mic);
    QuickToolControl* dns = section->control(T::dns);
    ASSERT_TRUE(mic && dns);
    const QString explanation = mic->rowFace()->explanation()->text();
    world.quickTools.setWaiting(T::mic, waiting.toStdString());
    QApplication::processEvents();
    EXPECT_EQ(mic->rowFace()->explanation()->text(), waiting);
    EXPECT_EQ(mic->accessibleDescription(), waiting);
    EXPECT_TRUE(mic->toolTip().endsWith(waiting)) << mic->toolTip().toStdString();
    EXPECT_NE(dns->rowFace()->explanation()->text(), waiting) << "only its own control says it";
    world.quickTools.setUnavailable(T::mic, "No sound server is running");
    QApplication::processEvents();
    EXPECT_EQ(mic->rowFace()->explanation()->text(), "No sound server is running");
    world.quickTools.setUnavailable(T::mic, std::nullopt);
    world.quickTools.setWaiting(T::mic, std::nullopt);
    QApplication::processEvents();
    EXPECT_EQ(mic->rowFace()->explanation()->text(), explanation);
    EXPECT_TRUE(mic->accessibleDescription().isEmpty());
}

// A switch that is on says the same on its "Switched on" row while turning
// it off runs long: the words stand in place of its detail and are its
// "Turn off"'s accessible description, only on its own row, and go after.
TEST_F(Toolbox, ASwitchThatIsOnSaysWhatTurningItOffWaitsFor) {
    using T = QuickToolID;
    world.quickTools.setAwakeEnabled(true);
    world.quickTools.setAwakeUntil(std::chrono::system_clock::now() + std::chrono::hours(2));
    world.quickTools.setMicMuted(true);
    world.quickTools.setPresentationActive(true);
    world.quickTools.setHiddenFilesShown(true);
    open();
    const std::map<T, std::string> waiting{
        {T::awake, "Waiting for systemd-inhibit to let the computer sleep\u2026"},
        {T::mic, "Waiting for pactl to unmute the microphone\u2026"},
        {T::present, "Waiting for gsettings to put Do Not Disturb back\u2026"},
        {T::files, "Waiting for gsettings to hide hidden files\u2026"},
    };
    for (const auto& [tool, words] : waiting) {
        SCOPED_TRACE(std::string(rawValue(tool)));
        ASSERT_TRUE(section->turnOffButton(tool));
        EXPECT_FALSE(section->waitingText(tool));
        world.quickTools.setWaiting(tool, words);
        QApplication::processEvents();
        ASSERT_TRUE(section->waitingText(tool));
        EXPECT_TRUE(section->waitingText(tool)->isVisibleTo(section.get()));
        EXPECT_EQ(section->waitingText(tool)->text().toStdString(), words);
        EXPECT_EQ(section->turnOffButton(tool)->accessibleDescription().toStdString(), words);
        for (const auto& [other, unused] : waiting) {
            if (other != tool) {
                EXPECT_FALSE(section->waitingText(other)) << rawValue(other);
            }
        }
        // Keep Awake's "Until" gives way while it waits.
        if (tool == T::awake) {
            EXPECT_FALSE(section->detailText(T::awake)->isVisibleTo(section.get()));
        }
        world.quickTools.setWaiting(tool, std::nullopt);
        QApplication::processEvents();
        EXPECT_FALSE(section->waitingText(tool));
        EXPECT_TRUE(section->turnOffButton(tool)->accessibleDescription().isEmpty());
        EXPECT_TRUE(section->detailText(T::awake)->isVisibleTo(section.get()));
    }
}

TEST_F(Toolbox, SwitchesThatAreOnMoveToTheirOwnCardInTheFixedOrder) {
    const struct {
        const char* name;
        bool awake, mic, present, files;
        std::vector<QuickToolID> rows;
        int hairlines;
        const char* note;
    } cases[] = {
        {"only the microphone", false, true, false, false, {QuickToolID::mic}, 0,
         "Everything you can reach for, and the switches you have left off."},
        {"Keep Awake and hidden files", true, false, false, true, {QuickToolID::awake, QuickToolID::files}, 1,
         "Everything you can reach for, and the switches you have left off."},
        {"all four", true, true, true, true,
         {QuickToolID::awake, QuickToolID::mic, QuickToolID::present, QuickToolID::files}, 3,
         "One-off jobs. Nothing here stays on after you press it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.quickTools.setAwakeEnabled(c.awake);
        world.quickTools.setAwakeUntil(std::chrono::system_clock::now() + std::chrono::hours(2));
        world.quickTools.setMicMuted(c.mic);
        world.quickTools.setPresentationActive(c.present);
        world.quickTools.setHiddenFilesShown(c.files);
        open();
        EXPECT_TRUE(section->switchedOnBlock()->isVisible());
        std::vector<QuickToolID> rows;
        for (const auto& reading : section->activeReadings()) rows.push_back(reading.tool);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(section->hairlineCount(), c.hairlines);
        EXPECT_EQ(section->gridNote()->text(), c.note);
        EXPECT_EQ(gridTools().size(), 9u - c.rows.size());
        for (QuickToolID tool : c.rows) {
            EXPECT_FALSE(section->control(tool));
            ASSERT_TRUE(section->turnOffButton(tool));
            EXPECT_TRUE(section->turnOffButton(tool)->accessibleName().startsWith("Turn off "));
        }
        // Only Keep Awake with an end ahead carries the "Until" line.
        EXPECT_EQ(section->detailText(QuickToolID::awake) != nullptr, c.awake);
        if (c.awake) {
            EXPECT_TRUE(section->detailText(QuickToolID::awake)->text().startsWith("Until "));
        }
        EXPECT_FALSE(section->detailText(QuickToolID::mic));
    }
}

TEST_F(Toolbox, TurnOffAsksTheServiceOnceAndTheRowGoesWhenTheStateDoes) {
    world.quickTools.setAwakeEnabled(true);
    world.quickTools.setMicMuted(true);
    world.quickTools.setPresentationActive(true);
    world.quickTools.setHiddenFilesShown(true);
    open();
    const struct {
        QuickToolID tool;
        const char* call;
    } cases[] = {
        {QuickToolID::files, "toggleHiddenFiles"},
        {QuickToolID::mic, "setMicMuted(false)"},
        {QuickToolID::present, "setPresentationMode(false)"},
        {QuickToolID::awake, "setKeepAwake(false)"},
    };
    for (const auto& c : cases) {
        world.tools.calls.clear();
        test::click(section->turnOffButton(c.tool));
        EXPECT_EQ(world.tools.calls, std::vector<std::string>{c.call});
        // The row stays until the service changes the state.
        EXPECT_TRUE(section->turnOffButton(c.tool));
    }
    world.quickTools.setHiddenFilesShown(false);
    EXPECT_FALSE(section->turnOffButton(QuickToolID::files));
    EXPECT_TRUE(section->control(QuickToolID::files));
    world.quickTools.setAwakeEnabled(false);
    world.quickTools.setMicMuted(false);
    world.quickTools.setPresentationActive(false);
    EXPECT_FALSE(section->switchedOnBlock()->isVisibleTo(section.get()));
}

TEST_F(Toolbox, TurnOffWithoutServicesDoesNothing) {
    world.quickTools.setHiddenFilesShown(true);
    open(false);
    test::click(section->turnOffButton(QuickToolID::files));
    EXPECT_TRUE(world.tools.calls.empty());
}

TEST_F(Toolbox, TheGridHasAsManyColumnsAsFitAtLeast340Wide) {
    const struct {
        int width;
        int columns;
    } cases[] = {{200, 1}, {339, 1}, {687, 1}, {688, 2}, {1035, 2}, {1036, 3}};
    for (const auto& c : cases) EXPECT_EQ(ToolboxGridLayout::columns(c.width), c.columns) << c.width;

    // On the page, at three window widths: the items per row of the grid.
    const struct {
        int pageWidth;
        int perRow;
    } pages[] = {{500, 1}, {760, 2}, {1400, 2}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.pageWidth);
        open(true, p.pageWidth);
        const auto tools = gridTools();
        const int firstRow = section->control(tools[0])->y();
        int perRow = 0;
        for (QuickToolID tool : tools) perRow += section->control(tool)->y() == firstRow ? 1 : 0;
        EXPECT_EQ(perRow, p.perRow);
        EXPECT_GE(section->control(tools[0])->width(), ToolboxGridLayout::kMinimumColumn);
    }
}


// The first heading stands clear of the toolbar above the page, with a
// switch on or with none.
TEST_F(Toolbox, TheFirstHeadingStandsClearOfTheTopOfThePage) {
    for (const bool awake : {false, true}) {
        SCOPED_TRACE(awake ? "Keep Awake on" : "nothing on");
        world.quickTools.setAwakeEnabled(awake);
        open();
        const KitText* first = nullptr;
        for (KitText* text : section->findChildren<KitText*>()) {
            if (!text->isVisibleTo(section.get()) || text->text().isEmpty()) continue;
            if (!first || text->mapTo(section.get(), QPoint(0, 0)).y() < first->mapTo(section.get(), QPoint(0, 0)).y())
                first = text;
        }
        ASSERT_TRUE(first);
        EXPECT_EQ(first->text().toLower(), awake ? QStringLiteral("switched on") : QStringLiteral("everything else"));
        EXPECT_GE(first->mapTo(section.get(), QPoint(0, 0)).y(), ToolboxSection::kTopPadding);
    }
}

}  // namespace
}  // namespace toolboxSectionTest
}  // namespace vantry

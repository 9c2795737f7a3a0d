#include "quicktools/views/QuickToolControl.h"

#include "QuickToolFakes.h"
#include "model/services/QuickToolsState.h"
#include "quicktools/views/AwakeOptionsView.h"
#include "quicktools/views/QuickToolOptionsPanel.h"
#include "ui/KitTesting.h"
#include "ui/views/CardSurface.h"
#include "ui/views/WindowTranslucency.h"
#include "monitoring/views/StripFace.h"
#include "quicktools/views/QuickToolFace.h"
#include "ui/DesignTokens.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/views/KitEnvironment.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace quickToolControlTest {
namespace {

using test::listening;

class QuickToolControls : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }

    QuickToolControl& make(QuickToolID tool, bool withServices = true, QuickToolShape shape = QuickToolShape::row) {
        QuickToolPopoverContent content = [this](QuickToolID, std::function<void()> dismiss) -> QWidget* {
            dismissPopover = std::move(dismiss);
            ++popoversMade;
            return new QWidget;
        };
        control = std::make_unique<QuickToolControl>(tool, shape, world.quickTools, world.network, content);
        if (withServices) KitEnvironment::setOverrides(control.get(), {.services = &world.services});
        control->resize(360, 60);
        control->show();
        return *control;
    }

    static QStringList items(QMenu* menu) {
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("—") : action->text() + (action->isEnabled() ? "" : " (off)"));
        return texts;
    }
    static QAction* item(QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions())
            if (action->text() == text) return action;
        return nullptr;
    }
    static QPushButton* button(QMessageBox* box, const QString& text) {
        for (QAbstractButton* b : box->buttons())
            if (b->text() == text) return qobject_cast<QPushButton*>(b);
        return nullptr;
    }

    test::QuickToolWorld world;
    std::unique_ptr<QuickToolControl> control;
    std::function<void()> dismissPopover;
    int popoversMade = 0;
};

TEST_F(QuickToolControls, ThePortsMenuOffersDevelopmentSocketsByPortThenLookAgain) {
    auto established = listening(4000, 50, "curl");
    established.state = NetworkState::established;
    const struct {
        const char* name;
        std::vector<NetworkSocket> sockets;
        QStringList items;
    } cases[] = {
        {"nothing listening", {listening(5432, 1, "postgres")}, {"Nothing is listening (off)", "—", "Look again"}},
        {"three ports, by port",
         {listening(8080, 2, "python3"), listening(3000, 3, "node", std::string("web")), listening(5173, 4, "vite"),
          listening(5432, 5, "postgres"), listening(9000, 6, "minio", {}, SpawnerKind::container),
          listening(9100, 7, "exporter", {}, SpawnerKind::daemon), established},
         {"Stop :3000 \u00b7 web", "Stop :5173 \u00b7 vite", "Stop :8080 \u00b7 python3", "—", "Look again"}},
        {"two addresses on one port",
         {listening(3000, 3, "node"), listening(3000, 3, "node")},
         {"Stop :3000 \u00b7 node", "Stop :3000 \u00b7 node", "—", "Look again"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.network.setSockets(c.sockets);
        const int refreshes = world.networkService.refreshes;
        make(QuickToolID::ports).press();
        ASSERT_TRUE(control->menu());
        EXPECT_EQ(items(control->menu()), c.items);
        EXPECT_EQ(world.networkService.refreshes, refreshes + 1) << "opening the menu reads the sockets";
    }
    const int refreshes = world.networkService.refreshes;
    QMenu* first = control->menu();
    item(first, "Look again")->trigger();
    // It opens again, looking afresh.
    QTRY_VERIFY(control->menu() && control->menu() != first && control->menu()->isVisible());
    EXPECT_EQ(world.networkService.refreshes, refreshes + 1);
}

TEST_F(QuickToolControls, TheOpenPortsMenuSaysItLooksAndShowsAServerStartedSinceTheLastListing) {
    const QString looking = QString::fromUtf8("Looking for programs that listen\u2026 (off)");
    world.network.setSockets({});
    world.networkService.onRefresh = [this] { world.network.setScanning(true); };
    make(QuickToolID::ports).press();
    ASSERT_TRUE(control->menu());
    EXPECT_EQ(items(control->menu()), (QStringList{looking, "—", "Look again"}));
    // The listing lands with a server started after launch: the open menu offers it.
    world.network.setSockets({listening(5173, 4, "vite")});
    world.network.setScanning(false);
    ASSERT_TRUE(control->menu());
    EXPECT_EQ(items(control->menu()), (QStringList{"Stop :5173 \u00b7 vite", "—", "Look again"}));
    EXPECT_EQ(world.networkService.refreshes, 1);

    // Opened while a listing begun earlier runs: one more follows it, and
    // the menu says it looks until that one lands.
    control->menu()->close();
    world.network.setScanning(true);
    control->press();
    EXPECT_EQ(world.networkService.refreshes, 2);
    world.network.setScanning(false);
    EXPECT_EQ(world.networkService.refreshes, 3);
    ASSERT_TRUE(control->menu());
    EXPECT_EQ(items(control->menu()).front(), looking);
    world.network.setSockets({listening(5173, 4, "vite"), listening(8000, 9, "python3")});
    world.network.setScanning(false);
    EXPECT_EQ(items(control->menu()),
              (QStringList{"Stop :5173 \u00b7 vite", "Stop :8000 \u00b7 python3", "—", "Look again"}));
    EXPECT_EQ(world.networkService.refreshes, 3);
}

TEST_F(QuickToolControls, EveryWayOutOfTheStopConfirmationClearsItSoTheNextChoiceAsksAgain) {
    auto v4 = listening(3000, 3, "node", std::string("web"));
    auto v6 = v4;
    v6.id = "3:[::]:3000:listening";
    world.network.setSockets({v4, v6});
    make(QuickToolID::ports);
    const auto choose = [&](int index) {
        control->press();
        control->menu()->actions()[index]->trigger();
        EXPECT_TRUE(control->pendingKillPort());
        EXPECT_TRUE(control->confirmation());
        return control->confirmation();
    };

    QMessageBox* box = choose(0);
    EXPECT_EQ(box->text(), "Stop the program using port 3000?");
    EXPECT_EQ(box->informativeText(), "Ends web, which is holding port 3000. Anything unsaved in it is lost.");
    EXPECT_EQ(box->buttonRole(button(box, "Stop it")), QMessageBox::DestructiveRole);
    EXPECT_EQ(box->buttonRole(button(box, "Cancel")), QMessageBox::RejectRole);
    button(box, "Cancel")->click();
    EXPECT_FALSE(control->pendingKillPort());

    box = choose(0);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(control->pendingKillPort());
    EXPECT_TRUE(world.networkService.closed.empty());

    box = choose(1);
    button(box, "Stop it")->click();
    EXPECT_FALSE(control->pendingKillPort());
    ASSERT_EQ(world.networkService.closed.size(), 1u);
    EXPECT_EQ(world.networkService.closed[0].id, v6.id);
}

TEST_F(QuickToolControls, EjectAlwaysAsksFirstAndTheDevicesServiceTellsTheResult) {
    make(QuickToolID::eject).press();
    ASSERT_TRUE(control->confirmation());
    EXPECT_TRUE(control->confirmEject());
    EXPECT_EQ(control->confirmation()->text(), "Eject every external drive?");
    EXPECT_EQ(control->confirmation()->informativeText(),
              "Unmounts every external and ejectable drive now. Check nothing is still copying to them.");
    button(control->confirmation(), "Cancel")->click();
    EXPECT_FALSE(control->confirmEject());
    EXPECT_EQ(world.devicesService.sweeps, 0);

    control->press();
    QTest::keyClick(control->confirmation(), Qt::Key_Escape);
    EXPECT_FALSE(control->confirmEject());

    control->press();
    button(control->confirmation(), "Eject them")->click();
    EXPECT_FALSE(control->confirmEject());
    EXPECT_EQ(world.devicesService.sweeps, 1);
    // No completion: the devices service shows its own toast.
    EXPECT_FALSE(world.devicesService.sweep);
}

TEST_F(QuickToolControls, TheAddressMenuCopiesEitherAddress) {
    make(QuickToolID::ip).press();
    ASSERT_TRUE(control->menu());
    EXPECT_EQ(items(control->menu()),
              (QStringList{"Copy the address on this network", "Copy the address the internet sees"}));
    control->menu()->actions()[0]->trigger();
    control->menu()->actions()[1]->trigger();
    EXPECT_EQ(world.tools.calls, (std::vector<std::string>{"copyLocalIP", "copyPublicIP"}));
}

TEST_F(QuickToolControls, TheMicrophoneAsksForTheOppositeAndItsFaceFollowsTheState) {
    make(QuickToolID::mic);
    test::click(control->rowFace());
    EXPECT_EQ(world.tools.calls, std::vector<std::string>{"setMicMuted(true)"});
    EXPECT_FALSE(control->rowFace()->isOn());
    world.quickTools.setMicMuted(true);
    EXPECT_TRUE(control->rowFace()->isOn());
    EXPECT_EQ(control->rowFace()->symbol()->symbol(), "mic.slash.fill");
    EXPECT_EQ(control->rowFace()->symbol()->ink(), Color(tokens::amberText2));
    test::click(control->rowFace());
    EXPECT_EQ(world.tools.calls, (std::vector<std::string>{"setMicMuted(true)", "setMicMuted(false)"}));
    // Assistive technology presses the control as a click does.
    QAccessible::queryAccessibleInterface(control.get())->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_EQ(world.tools.calls.size(), 3u);
}

TEST_F(QuickToolControls, TooltipsAndSpokenLabelsSayWhetherASwitchIsOn) {
    const struct {
        QuickToolID tool;
        bool on;
        const char* tooltip;
        const char* label;
    } cases[] = {
        {QuickToolID::mic, false, "Mute the microphone", "Mute the microphone, off"},
        {QuickToolID::mic, true, "Mute the microphone. On.", "Mute the microphone, on"},
        {QuickToolID::awake, true, "Keep this computer awake. On.", "Keep this computer awake, on"},
        {QuickToolID::dns, false, "Forget saved website addresses", "Forget saved website addresses"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        world.quickTools.setMicMuted(c.on && c.tool == QuickToolID::mic);
        world.quickTools.setAwakeEnabled(c.on && c.tool == QuickToolID::awake);
        make(c.tool);
        EXPECT_EQ(control->toolTip(), c.tooltip);
        EXPECT_EQ(control->accessibleName(), c.label);
    }
}

TEST_F(QuickToolControls, FacesDrawOneOffToolsOffAndSwitchesByState) {
    const struct {
        QuickToolID tool;
        bool on;
        const char* symbol;
        Color ink;
    } cases[] = {
        {QuickToolID::eject, false, "eject.fill", tokens::inkBody},
        {QuickToolID::awake, false, "cup.and.saucer", tokens::inkBody},
        {QuickToolID::awake, true, "cup.and.saucer.fill", tokens::inkLabel},
        {QuickToolID::mic, true, "mic.slash.fill", tokens::amberText2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        QuickToolFace face(c.tool, c.on);
        EXPECT_EQ(face.symbol()->symbol(), c.symbol);
        EXPECT_EQ(face.symbol()->ink(), c.ink);
        EXPECT_EQ(face.strip()->isOn(), c.on);
    }
}

TEST_F(QuickToolControls, ThePopoverOpensBelowItsFaceAndItsDismissClosesIt) {
    make(QuickToolID::awake).press();
    ASSERT_TRUE(control->popover());
    EXPECT_TRUE(control->showAwake());
    EXPECT_GE(control->popover()->content()->width(), QuickToolPopover::kContentWidth);
    const QPoint tip = control->popover()->arrowTip();
    const QPoint faceBottom = control->rowFace()->mapToGlobal(QPoint(control->rowFace()->width() / 2, control->rowFace()->height()));
    EXPECT_EQ(tip.y(), faceBottom.y());
    EXPECT_NEAR(tip.x(), faceBottom.x(), 1);
    dismissPopover();
    QApplication::processEvents();
    EXPECT_FALSE(control->popover());
    EXPECT_FALSE(control->showAwake());
    control->press();
    EXPECT_TRUE(control->showAwake());
    EXPECT_EQ(popoversMade, 2);
    // A press while it shows closes it.
    control->press();
    QApplication::processEvents();
    EXPECT_FALSE(control->showAwake());
}

TEST_F(QuickToolControls, WithoutServicesPressesDoNothingButMenusStillOpen) {
    world.network.setSockets({listening(3000, 3, "node")});
    for (QuickToolID tool : {QuickToolID::dns, QuickToolID::strip, QuickToolID::mic, QuickToolID::files}) {
        make(tool, false).press();
    }
    EXPECT_TRUE(world.tools.calls.empty());
    make(QuickToolID::ports, false).press();
    ASSERT_TRUE(control->menu());
    control->menu()->actions()[0]->trigger();
    button(control->confirmation(), "Stop it")->click();
    EXPECT_TRUE(world.networkService.closed.empty());
}

// Without a compositor the popover is masked to the pixels it paints, and the
// X server shows a kept pixel's stored colour as it is: a half-covered one
// (an antialiased rim, the card's shadow) comes out dark. So there every
// pixel the mask keeps is opaque; with a compositor the shadow is back.
TEST_F(QuickToolControls, WithoutACompositorTheOptionsCardKeepsNoHalfCoveredPixel) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        test::ScopedAppOverrides still({.colorScheme = scheme, .reduceMotion = true});
        WindowTranslucency::shared().forceCompositing(false);
        QuickToolsState quickTools;
        auto popover = std::make_unique<QuickToolPopover>(new AwakeOptionsView(quickTools, [] {}));
        popover->adjustSize();
        popover->show();
        QApplication::processEvents();
        const QRegion kept = popover->mask();
        ASSERT_FALSE(kept.isEmpty());
        const QImage pixels = test::snapshot(popover.get(), QStringLiteral("awake-options-uncomposited"))
                                  .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(pixels.devicePixelRatio(), 1.0);
        int halfCovered = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                if (kept.contains(QPoint(x, y)) && qAlpha(pixels.pixel(x, y)) < 255) ++halfCovered;
            }
        }
        EXPECT_EQ(halfCovered, 0) << (scheme == ColorScheme::dark ? "dark" : "light");
        // The card's rounded corner lies outside the mask.
        const QWidget* card = popover->findChild<QuickToolOptionsPanel*>()->card();
        const QPoint cardCorner = card->mapTo(popover.get(), QPoint(1, 1));
        EXPECT_FALSE(kept.contains(cardCorner));

        WindowTranslucency::shared().forceCompositing(true);
        QApplication::processEvents();
        EXPECT_TRUE(popover->mask().isEmpty());
        const QImage composited = popover->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QPoint underCard = card->mapTo(popover.get(), QPoint(card->width() / 2, card->height() + 4));
        EXPECT_GT(qAlpha(composited.pixel(underCard)), 0) << "the shadow under the card";
        WindowTranslucency::shared().forceCompositing(std::nullopt);
    }
}

}  // namespace
}  // namespace quickToolControlTest
}  // namespace vantry

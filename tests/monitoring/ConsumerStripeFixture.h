/*
 * Sets up a ConsumerStripe over a made-up process list, with recorders in place of the actions it
 * triggers. A test calls scanApps to fill the model and open to build and show the stripe, in
 * either order, since a later scan reaches an open stripe. Process actions land in processes,
 * opened pages in opened, and presses for the whole list in seeAll. Motion is reduced by default;
 * tests of animations turn it back on and step the clock themselves.
 */
#pragma once

// The consumer stripe over scans of app processes, and the steps its
// animations are checked at.
#include "model/services/AppServices.h"
#include "app/services/VantryModel.h"
#include "apps/views/AppIconStack.h"
#include "processes/services/ProcessState.h"
#include "monitoring/views/ConsumerStripe.h"
#include "monitoring/views/StripFace.h"
#include "running/views/StripMarqueeOverlay.h"
#include "running/views/StripSelectionActions.h"
#include "running/views/AppTileBack.h"
#include "running/views/AppTileCard.h"
#include "support/RecordingServices.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/KitTesting.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/MotionScope.h"
#include "ui/views/PauseIconButton.h"
#include "ui/views/VantryButton.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QLayout>
#include <QAccessibleActionInterface>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace vantry::consumerstripetest {

// Owned by the running user and spawned by the user unless kind says otherwise, which makes the
// process pausable. Pid 100 starts at 9100, the pair that expected calls are written with.
inline TrackedProcess appProcess(std::int32_t pid, const std::string& app, double gb, SpawnerKind kind = SpawnerKind::user) {
    TrackedProcess p;
    p.pid = pid;
    p.uid = ::getuid();
    p.comm = app;
    p.executablePath = "/Applications/" + app + ".app/Contents/MacOS/" + app;
    p.residentGB = gb;
    p.footprintGB = gb;
    p.spawner.kind = kind;
    p.startTime = 9000 + static_cast<std::uint64_t>(pid);
    return p;
}

inline std::string bundle(const std::string& app) { return "/Applications/" + app + ".app"; }

inline std::vector<std::string> names(const std::vector<AppTile>& tiles) {
    std::vector<std::string> out;
    for (const auto& tile : tiles) out.push_back(tile.app.name);
    return out;
}

class Stripe : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }

    // Apps A, B, C... each with one process; heavier first.
    void scanApps(int count, std::set<std::int32_t> paused = {}) {
        // Hides the fixture's recorder of the same name within this method.
        std::vector<TrackedProcess> processes;
        for (int i = 0; i < count; ++i) {
            // i = 0 gives pid 100, app A, 10 GB; i = 2 gives pid 102, app C, 8 GB.
            processes.push_back(appProcess(100 + i, std::string(1, char('A' + i)), 10.0 - i));
        }
        model.process().setSnapshot(ProcessSnapshot(Date{}, processes));
        // Set on each scan, so a call without paused pids clears those of an earlier one.
        model.process().setSuspendedPids(std::move(paused));
    }

    ConsumerStripe* open(double lane) {
        // A second call destroys the previous stripe, and pointers to it or its cards go stale.
        stripe = std::make_unique<ConsumerStripe>(
            model.process(), model.memory(), strip, lane, [this](const std::string& path) { opened.push_back(path); },
            [this] { ++seeAll; },
            [](const TrackedProcess&) { return std::optional<ProcessApp>(); });
        KitEnvironment::setOverrides(stripe.get(), {.services = &services});
        stripe->resize(static_cast<int>(std::min(lane, 1300.0)), 300);
        stripe->show();
        return stripe.get();
    }

    // Declared first, so it is in force before the model is built and outlasts the members below.
    test::ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = true}};
    VantryModel model;
    StripSelectionState strip;
    test::RecordingProcesses processes;
    AppServices services{.processes = &processes};
    // Declared after the model, selection and services it works with, so it is destroyed before
    // them.
    std::unique_ptr<ConsumerStripe> stripe;
    std::vector<std::string> opened;
    int seeAll = 0;
};

// Moves the animation's clock directly, so no test depends on real time passing.
inline void stepToQuarter(KitAnimation& animation) { animation.setCurrentTime(animation.duration() / 4); }
inline void stepToEnd(KitAnimation& animation) { animation.setCurrentTime(animation.duration()); }

}  // namespace vantry::consumerstripetest

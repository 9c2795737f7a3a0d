#pragma once

#include "FakeShellServices.h"

#include "app/services/LocalizationManager.h"
#include "app/services/VantryModel.h"
#include "model/AppDefaults.h"
#include "model/services/SettingsState.h"
#include "app/views/SettingsWindow.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/ModeStrip.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry::test {

// The settings window over a model of its own and fake shell services, from
// empty defaults; a test opens it on a tab and reads the store back as a new
// launch would.
struct SettingsWindowFixture : ::testing::Test {
    SettingsWindowFixture() {
        ensureApp();
        AppDefaults::store().removeAll();
    }

    // A window on `tab` with the shipped `languages`, the `editors` its editor
    // menu lists and, when given, the menu bar's host.
    std::unique_ptr<SettingsWindow> openWindow(SettingsTab tab, std::vector<std::string> languages,
                                               std::vector<std::string> editors,
                                               std::optional<MenuBarHost> host = std::nullopt) {
        localization = std::make_unique<LocalizationManager>(std::move(languages));
        model.setSettingsTab(tab);
        auto window = std::make_unique<SettingsWindow>(model, localization.get(),
                                                       [editors = std::move(editors)] { return editors; });
        KitEnvironment::setOverrides(window.get(), EnvironmentOverrides{.services = &fake.services});
        if (host) window->setMenuBarHost(std::move(*host));
        window->present();
        return window;
    }

    template <class Tab>
    Tab* body(SettingsWindow& window) {
        return qobject_cast<Tab*>(window.body());
    }

    // The stored settings as a new launch reads them from the file.
    StoredSettings reloaded() {
        AppDefaults::store().reloadForTesting();
        return SettingsPersistence::load();
    }

    VantryModel model;
    QObject shellLifetime;
    FakeShellServices fake;
    std::unique_ptr<LocalizationManager> localization;
};

// A click on segment `index` of a mode strip.
inline void pickSegment(ModeStrip* strip, int index) {
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->segmentRect(index).center().toPoint());
}

}  // namespace vantry::test

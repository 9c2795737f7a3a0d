#pragma once

#include "FakePreferenceStore.h"
#include "model/services/AppServices.h"
#include "support/RecordedToast.h"
#include "support/TestEnvironment.h"
#include "tweaks/services/SystemServices.h"
#include "tweaks/views/SystemFormParts.h"
#include "ui/views/KitEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vantry::test {

// The real system services over settings in memory, the toasts the pages
// show, and pages placed in a window with those services.
struct SystemPageFixture : ::testing::Test {
    TempFolder folder;
    std::shared_ptr<FakePreferenceStore> prefs = std::make_shared<FakePreferenceStore>();
    std::unique_ptr<SystemServices> system;
    AppServices services;
    std::vector<RecordedToast> toasts;

    void makeServices(SystemServices::Parts parts) {
        ensureApp();
        parts.prefs = prefs;
        parts.ledgerPath = folder / "ledger.json";
        parts.family = DesktopFamily::gnome;
        system = std::make_unique<SystemServices>(std::move(parts));
        services.systemTweaks = &system->tweaks();
    }
    SystemToast toast() {
        return [this](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
            toasts.push_back({text, style, std::move(icon)});
        };
    }
    template <class Page>
    std::unique_ptr<Page> place(Page* page, bool withServices = true) {
        if (withServices) KitEnvironment::setOverrides(page, EnvironmentOverrides{.services = &services});
        page->resize(900, 700);
        page->show();
        QApplication::processEvents();
        return std::unique_ptr<Page>(page);
    }
};

}  // namespace vantry::test

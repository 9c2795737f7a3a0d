#pragma once

#include "model/AppDefaults.h"
#include "platform/PreferenceDomain.h"

#include <memory>

namespace vantry::test {

// Preferences as a person left them after onboarding and nothing else: the
// app's defaults emptied but for "vantry.onboarded", and its standard domain
// emptied. Returns that domain.
inline std::shared_ptr<PreferenceDomain> onboardedPreferences() {
    AppDefaults::store().removeAll();
    AppDefaults::store().set("vantry.onboarded", true);
    auto standard = PreferenceDomain::standard();
    standard->removeAll();
    return standard;
}

}  // namespace vantry::test

#pragma once

#include <string>
#include <vector>

namespace vantry::words {

// The sentences around the pages: permissions, menus and shortcuts, the
// helper, failure messages, the first run, quick tools, the assistant,
// system tweaks, screenshots and browsers.
std::vector<std::string> permissionWords();
std::vector<std::string> menuWords();
std::vector<std::string> helperWords();
std::vector<std::string> failureMessages();
std::vector<std::string> onboardingWords();
std::vector<std::string> quickToolWords();
std::vector<std::string> askWords();
std::vector<std::string> systemTweakWords();
std::vector<std::string> screenshotWords();
std::vector<std::string> browserWords();

}  // namespace vantry::words

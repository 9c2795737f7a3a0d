#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vantry {

// The three actions the app offers to the system's automation, with the
// phrases, short titles and symbols of their shortcuts. "${applicationName}"
// stands where the system puts the app's name.
enum class AppIntent { freeMemory, scanDisk, openStatusWindow };

struct AppIntentSpec {
    AppIntent intent;
    std::string_view title;
    std::array<std::string_view, 2> phrases;  // an empty second phrase: none
    std::string_view shortTitle;
    std::string_view systemImage;
};

inline constexpr std::array<AppIntentSpec, 3> kAppShortcuts{{
    {AppIntent::freeMemory, "Free Up Memory",
     {"Free up memory with ${applicationName}", "${applicationName} free memory"}, "Free Up Memory", "bolt.heart"},
    {AppIntent::scanDisk, "Scan Disk", {"Scan my disk with ${applicationName}", "${applicationName} disk scan"},
     "Scan Disk", "internaldrive"},
    {AppIntent::openStatusWindow, "Open Status Window", {"Open ${applicationName} status", ""}, "Open Status",
     "gauge.with.dots.needle.67percent"},
}};

// The intents' one failure.
enum class VantryIntentError { appNotReady };

std::string_view userMessage(VantryIntentError error);

// The free-memory intent's answer when it starts the free-up flow.
std::string freeingDialog(double gigabytes);

}  // namespace vantry

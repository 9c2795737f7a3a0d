#pragma once

#include "model/Prediction.h"
#include "model/Snapshot.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The app's notification vocabulary: the categories with their buttons, the
// fixed request identifiers (a notice of one kind replaces the previous one)
// and the texts of the memory alerts.
namespace NotificationCatalog {

inline constexpr std::string_view kFreeSpaceCategory = "vantry.freeSpace";
inline constexpr std::string_view kLeftoversCategory = "vantry.leftovers";
inline constexpr std::string_view kLeftoversAccessCategory = "vantry.leftovers.access";

inline constexpr std::string_view kFreeSpaceNowAction = "vantry.freeSpaceNow";
inline constexpr std::string_view kLeftoversMoveAction = "vantry.leftovers.move";
inline constexpr std::string_view kLeftoversSkipAction = "vantry.leftovers.skip";
inline constexpr std::string_view kLeftoversGrantAction = "vantry.leftovers.grant";
inline constexpr std::string_view kLeftoversAccessSkipAction = "vantry.leftovers.access.skip";

inline constexpr std::string_view kLeftoversRequest = "vantry.leftovers";
inline constexpr std::string_view kLeftoversAccessRequest = "vantry.leftovers.access";
inline constexpr std::string_view kBackupRequest = "vantry.backup";
inline constexpr std::string_view kSustainedRequest = "vantry.sustained";

struct Action {
    std::string_view identifier;
    std::string_view title;
    friend bool operator==(const Action&, const Action&) = default;
};

struct Category {
    std::string_view identifier;
    std::vector<Action> actions;
};

// The three categories, each with its buttons in order.
const std::array<Category, 3>& categories();
// The buttons of a category; none for an unknown or empty one.
std::vector<Action> actionsOf(std::string_view category);

// The toast shown once a run instead of a notice when notifications are off.
inline constexpr std::string_view kNotificationsOffToast =
    "Vantry had something to warn you about, but notifications are off \u2014 turn them on in Settings \u25b8 Privacy.";
inline constexpr std::string_view kNotificationsOffIcon = "bell.slash";

// The freeze forecast.
inline constexpr std::string_view kBackupTitle = "Your computer is backing up";
// "About <amount> of free memory will be gone in <time> — …" when at least
// 0.5 GB will go, otherwise "Heading toward a freeze in <time> — …"; a
// negative drop counts as none.
std::string backupBody(const Prediction& prediction, const std::string& locale);

// The sustained-pressure notice, naming the reading's first hog when it has
// one. It speaks of swapping only when the reading shows swap in use; else it
// says what the memory sheet says of low memory.
inline constexpr std::string_view kSustainedTitle = "Your computer is swapping";
inline constexpr std::string_view kSustainedLowTitle = "Memory is running low";
bool isSwapping(const Snapshot& snapshot);
std::string_view sustainedTitle(bool swapping);
std::string sustainedBody(const std::optional<Hog>& hog, bool swapping, const std::string& locale);

}  // namespace NotificationCatalog

}  // namespace vantry

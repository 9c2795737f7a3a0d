#pragma once

#include "apps/UninstallReview.h"
#include "base/DisplayableName.h"
#include "leftovers/LeftoverVocabulary.h"

#include <unicode/calendar.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The sentences the leftovers views share, and each item's one-line story:
// whose it was, when that app went or the item was last written, and what
// removing it takes away.
namespace LeftoversWording {

inline constexpr const char* growsWithTime =
    "Vantry finds more the longer it has been installed. It can only be certain about apps it watched leave.";
inline constexpr const char* watchedHeading = "Apps you removed";
inline constexpr const char* watchedNote = "Vantry saw each one go";
inline constexpr const char* receiptsNote = "Their package systems say they were removed";
inline constexpr const char* mixedFirmNote = "Vantry saw some go; their package systems say the others were removed";
inline constexpr const char* inferredHeading = "Old files with no app to open them";
inline constexpr const char* inferredNote = "Vantry did not see these go. Check before removing.";
inline constexpr const char* showThem = "Show them";
inline constexpr const char* showInFiles = "Show in Files";
inline constexpr const char* keepForever = "Keep this, never offer it";
inline constexpr const char* notLookedYet = "Vantry hasn't looked yet.";
inline constexpr const char* lookingExplained =
    "Looking reads the folders where apps keep their things and checks which apps are still installed. Nothing is changed.";
inline constexpr const char* lookAction = "Look for leftovers";
inline constexpr const char* nothingLeft = "Nothing was left behind.";
inline constexpr const char* incomplete = "Vantry could not read every folder, so this is not the whole picture.";
inline constexpr const char* looking = "Looking…";
inline constexpr const char* empty = "Empty";
inline constexpr const char* keptForNowHeading = "Left alone for now";
inline constexpr const char* keptForNowNote =
    "Apps you removed a short while ago. Vantry waits before it offers what they left, in case you put them back.";

// What an app leaves in a root: "settings and saved data", "temporary files"…
std::string whatWasLeft(LeftoverRoot root);

std::string detailLine(const LeftoverItem& item, Date now, const icu::Calendar& calendar);
// Why the item is judged its owner's, the proof named: "Vantry saw this app
// leave", "Flatpak no longer lists org.example.App", "The package system
// still keeps Foo's settings after its removal"…; nothing when no owner is named.
std::optional<std::string> proofLine(const LeftoverItem& item);
// "Removed in March", "Removed in March 2024", "Removed over 2 years ago".
std::string departureWording(Date departed, Date now, const icu::Calendar& calendar);
// "Nothing has opened this since December 2025", "… in over 3 years".
std::string lastWrittenWording(Date written, Date now, const icu::Calendar& calendar);

// "Left alone for now, until 28 January 2027".
std::string keptForNowLine(Date until, const icu::Calendar& calendar);

std::string emptyFoldersAction(DisposalPreference disposal, std::int64_t count);
std::string removalAction(DisposalPreference disposal, const std::string& size);
std::string watchedSummary(std::int64_t watched, std::int64_t workedOut);

// The removal bar of a hand-made selection: "<n> picked · <size>", or, when
// no bytes count, "<n> picked · <m> empty folders" (only when every picked
// folder holds nothing; folders whose bytes are not counted are "folders").
struct RemovalBarWording {
    std::string headline;
    std::string note;
    std::string action;
};
RemovalBarWording removalBar(DisposalPreference disposal, std::int64_t picked, std::int64_t folders, std::int64_t bytes,
                             bool allEmpty);

// None for a shared folder, "Empty" at 0 bytes, else the size in GB/MB.
std::optional<std::string> sizeLabel(const LeftoverItem& item);
// Bytes as the leftovers views write them (GB through the one formatter).
std::string sizeText(std::int64_t bytes);

// The note under the firmly attributed group: said of what Vantry saw
// leave only when it recorded each departure (a receipt is a package
// system's word, not a departure Vantry saw).
const char* firmNote(const std::vector<LeftoverItem>& items);

}  // namespace LeftoversWording

}  // namespace vantry

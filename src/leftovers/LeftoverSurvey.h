#pragma once

#include "leftovers/LeftoverVocabulary.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

namespace vantry {

class Places;

// The readings of one root, before judging.
struct LeftoverRootReading {
    enum class Kind { read, absent, refused };
    Kind kind = Kind::absent;
    std::vector<LeftoverCandidate> candidates;
    // Read, but one of its folders refused: the answer is not whole.
    bool partlyRefused = false;
};

// Finds what could be a leftover: every top-level entry of the roots, with
// its allocated size and newest write. Judges nothing; keeps no state.
namespace LeftoverSurvey {

struct Measurement {
    std::int64_t bytes = 0;
    std::optional<Date> newestWrite;  // none: something below could not be read
    friend bool operator==(const Measurement&, const Measurement&) = default;
};

// The folders one root stands for: its Library path, then the Linux folders
// of the place table (application support: the data and config homes;
// caches: the cache home; containers: ~/.var/app and ~/snap; logs: the state
// home). Preferences and group containers answer their Library path only:
// their Linux folders are already those of an earlier root.
std::vector<std::string> rootFolders(LeftoverRoot root, const Places& places);

// What the survey must not offer whatever it finds: folders the system or
// the desktop expects, protected folders, and this app's own; and, judged
// against `places` when given (the survey's own table otherwise), what is
// never a leftover wherever it lies (a work tree, a user folder).
struct Fence {
    std::set<std::string> neverCandidates;
    const Places* places = nullptr;
    // The folders the guard protects as a whole (a browser's profiles, the
    // keys), resolved: an entry that holds one is no leftover, since taking
    // it would take them. The place table's when left empty.
    std::vector<std::string> keptFolders;
};

// Where the hold of a removed app's leftovers may remove: the places an
// app's files lie (the deletion guard's scope for an app) and the package
// systems' per-app data folders (~/.var/app, ~/snap), whose whole entries
// only that app's own leftovers take.
std::vector<std::string> removalScope(const Places& places);

// Reads one root's folders in order. A folder already read under an earlier
// root (`surveyed`) is not read again; entries on another device than their
// folder, names beginning with ".", symbolic links, fenced paths and
// entries holding a kept folder are no candidates. Read when some folder
// listed (partly refused when another refused); refused when none listed
// and one refused; absent when none exists. Folders are read without moving
// their access times where the user owns them.
LeftoverRootReading collect(LeftoverRoot root, const std::vector<std::string>& folders, const std::string& home,
                            bool readsOtherAppData, const Fence& fence, std::set<std::string>& surveyed,
                            std::stop_token stop = {});

// Allocated bytes (blocks × 512) of the entry and everything below it on its
// own device, links never followed, a hard-linked file counted once; the
// newest modification time, none when anything below was unreadable. A
// stop mid-walk gives the neutral measurement.
Measurement measure(const std::string& path, bool readsOtherAppData, const std::string& home, std::stop_token stop = {});
std::vector<Measurement> measureAll(const std::vector<std::string>& paths, bool readsOtherAppData,
                                    const std::string& home, std::stop_token stop = {});

// For an entry named by a UUID: the ".plist" names in Data/Library/Preferences.
std::vector<std::string> containerPreferenceNames(const std::string& name, const std::string& path,
                                                  bool readsOtherAppData, const std::string& home);
// Ascending, then "com.apple." names after the others.
std::vector<std::string> orderPreferenceNames(std::vector<std::string> names);

void logSurvey(std::size_t candidates, const std::vector<LeftoverRoot>& read, const std::vector<LeftoverRoot>& refused);

// The whole survey: every root in order, progress before each and after the
// last. A stop between roots ends the loop without the last report. A root
// read only in part is among both the read and the refused roots.
struct Collected {
    std::vector<LeftoverCandidate> candidates;
    std::vector<LeftoverRoot> read, refused, absent;
    bool stopped = false;
};
Collected surveyAll(const Places& places, bool readsOtherAppData, const Fence& fence,
                    const std::function<void(const LeftoverScanProgress&)>& progress, std::stop_token stop = {});

}  // namespace LeftoverSurvey

}  // namespace vantry

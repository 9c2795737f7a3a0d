#pragma once

#include "apps/DebianPackageState.h"

#include "base/Dates.h"
#include "base/RawEnum.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantry {

// The folders of the user's home that the leftovers survey reads, in the
// order it reads them. Each answers its Library path first (fixtures), then
// the Linux folders that stand for it.
enum class LeftoverRoot {
    applicationSupport,
    caches,
    containers,
    groupContainers,
    preferences,
    savedApplicationState,
    applicationScripts,
    httpStorages,
    webKit,
    logs,
};

template <>
struct RawNames<LeftoverRoot> {
    static constexpr std::array names{"applicationSupport",    "caches",             "containers",   "groupContainers",
                                      "preferences",           "savedApplicationState", "applicationScripts",
                                      "httpStorages",          "webKit",             "logs"};
};

inline constexpr std::array<LeftoverRoot, 10> kAllLeftoverRoots{
    LeftoverRoot::applicationSupport, LeftoverRoot::caches,        LeftoverRoot::containers,
    LeftoverRoot::groupContainers,    LeftoverRoot::preferences,   LeftoverRoot::savedApplicationState,
    LeftoverRoot::applicationScripts, LeftoverRoot::httpStorages,  LeftoverRoot::webKit,
    LeftoverRoot::logs};

// "Library/Application Support" and so on, below the home folder.
std::string_view relativePath(LeftoverRoot root);

// The package system an entry of the survey belongs to, by the folder it
// lies in: a flatpak's ~/.var/app/<id>, a snap's ~/snap/<name>. Every other
// entry is the home's own (a Debian package's, or no package system's).
// An app is known by its package system and its id there, never by a
// display name alone: a snap and a flatpak of one name are two apps.
enum class LeftoverPackageSystem { home, flatpak, snap };
LeftoverPackageSystem packageSystemOf(LeftoverRoot root, std::string_view path);

// One entry found directly inside a root, before judging.
struct LeftoverCandidate {
    std::string name;
    LeftoverRoot root = LeftoverRoot::applicationSupport;
    std::string path;
    std::int64_t sizeBytes = 0;
    std::optional<Date> newestContentWrite;  // none: part of it could not be read
    std::vector<std::string> containerPreferenceNames;
    std::int64_t userFiles = 0;  // files the user wrote directly in it (UserFilesInside)

    friend bool operator==(const LeftoverCandidate&, const LeftoverCandidate&) = default;
};

struct LeftoverDeparture {
    std::string ledgerKey;
    std::string name;
    std::optional<std::string> bundleID;
    Date departedOn{};

    friend bool operator==(const LeftoverDeparture&, const LeftoverDeparture&) = default;
};

// The evidence every candidate of one look is judged against.
struct LeftoverIdentitySets {
    std::set<std::string> installedBundleIDs;    // lower-cased
    std::set<std::string> bundleIDsOnDisk;       // as stored
    std::set<std::string> installedAppGroupIDs;  // lower-cased
    std::set<std::string> installedAppNames;     // compared without case
    std::set<std::string> loadedJobLabels;
    std::set<std::string> loadedJobProgramPaths;
    std::set<std::string> openPaths;
    // Lower-cased names of the user's running programs: an app's scratch
    // entry is never offered while that app runs.
    std::set<std::string> runningAppNames;
    std::set<std::string> systemExecutableNames;
    std::set<std::string> systemFrameworkNames;
    std::set<std::string> orphanedReceiptIdentifiers;  // lower-cased
    std::vector<LeftoverDeparture> departed;
    std::map<std::string, std::string> ledgerKeysByBundleID;
    std::map<std::string, std::string> ledgerKeysByName;
    bool harvestSucceeded = false;

    friend bool operator==(const LeftoverIdentitySets&, const LeftoverIdentitySets&) = default;
};

// Why a candidate is kept.
enum class LeftoverVeto {
    identitySetsUnusable,
    ownData,
    installedBundleID,
    installedAncestor,
    installedVendor,
    appGroupClaimed,
    nameMatchesInstalledApp,
    loadedLaunchJob,
    openByRunningProcess,
    unreadableDate,
    gracePeriod,
    keptByGuard,  // the deletion guard never removes it; shown kept with the guard's reason
};

template <>
struct RawNames<LeftoverVeto> {
    static constexpr std::array names{"identitySetsUnusable", "ownData",         "installedBundleID",
                                      "installedAncestor",    "installedVendor", "appGroupClaimed",
                                      "nameMatchesInstalledApp", "loadedLaunchJob", "openByRunningProcess",
                                      "unreadableDate",       "gracePeriod",     "keptByGuard"};
};

// Every veto; what the disk service always hands the judge.
const std::set<LeftoverVeto>& allLeftoverVetoesInForce();

enum class LeftoverSystemEvidence { loadedSystemJob, systemExecutable, systemFramework, appleBundleID };

template <>
struct RawNames<LeftoverSystemEvidence> {
    static constexpr std::array names{"loadedSystemJob", "systemExecutable", "systemFramework", "appleBundleID"};
};

// Why an owner is named. receipt and ledger are firm (the owner was seen to
// go); the other four are inferred.
struct LeftoverProof {
    struct Receipt {
        std::string identifier;
        // What dpkg says of the package at the look; none for a flatpak's or
        // a snap's data, and where dpkg could not be asked.
        std::optional<DebianPackageState> package;
        friend bool operator==(const Receipt&, const Receipt&) = default;
    };
    struct BundleIDAbsent {
        std::string identifier;
        friend bool operator==(const BundleIDAbsent&, const BundleIDAbsent&) = default;
    };
    struct Corpus {
        std::string caskToken;
        bool sharedUmbrella = false;
        friend bool operator==(const Corpus&, const Corpus&) = default;
    };
    struct DepartedAppName {
        std::string name;
        friend bool operator==(const DepartedAppName&, const DepartedAppName&) = default;
    };
    struct AbandonedScratch {
        std::string app;
        friend bool operator==(const AbandonedScratch&, const AbandonedScratch&) = default;
    };
    struct Ledger {
        friend bool operator==(const Ledger&, const Ledger&) = default;
    };
    std::variant<Receipt, BundleIDAbsent, Corpus, DepartedAppName, AbandonedScratch, Ledger> value;

    bool isFirm() const {
        return std::holds_alternative<Receipt>(value) || std::holds_alternative<Ledger>(value);
    }
    bool isSharedUmbrella() const {
        const auto* corpus = std::get_if<Corpus>(&value);
        return corpus && corpus->sharedUmbrella;
    }
    friend bool operator==(const LeftoverProof&, const LeftoverProof&) = default;
};

struct LeftoverOwner {
    std::string name;
    std::optional<std::string> bundleID;
    std::optional<std::string> ledgerKey;
    std::optional<Date> departedOn;

    friend bool operator==(const LeftoverOwner&, const LeftoverOwner&) = default;
};

struct LeftoverVerdict {
    struct Attributed {
        LeftoverOwner owner;
        LeftoverProof proof;
        friend bool operator==(const Attributed&, const Attributed&) = default;
    };
    struct System {
        LeftoverSystemEvidence evidence;
        friend bool operator==(const System&, const System&) = default;
    };
    struct Kept {
        LeftoverVeto veto;
        std::string reason;  // the guard's sentence for keptByGuard; empty otherwise
        // What an app the ledger saw leave left inside the grace period: whose
        // it is, and when the period ends. Shown as kept for now, never offered.
        std::optional<LeftoverOwner> owner;
        std::optional<Date> until;
        friend bool operator==(const Kept&, const Kept&) = default;
    };
    struct Unknown {
        friend bool operator==(const Unknown&, const Unknown&) = default;
    };
    std::variant<Attributed, System, Kept, Unknown> value;

    const Attributed* attributed() const { return std::get_if<Attributed>(&value); }
    std::optional<LeftoverVeto> veto() const {
        if (const auto* kept = std::get_if<Kept>(&value)) return kept->veto;
        return std::nullopt;
    }
    // Kept for now by the grace period, with its owner and end; else nothing.
    const Kept* keptForNow() const {
        const auto* kept = std::get_if<Kept>(&value);
        return kept && kept->owner && kept->until ? kept : nullptr;
    }
    friend bool operator==(const LeftoverVerdict&, const LeftoverVerdict&) = default;
};

struct LeftoverCorpusMatch {
    std::string caskToken;
    std::string appName;
    bool sharedUmbrella = false;
    std::vector<std::string> vendorNames;  // one to three

    friend bool operator==(const LeftoverCorpusMatch&, const LeftoverCorpusMatch&) = default;
};

// One judged leftover: a main entry and the entries grouped with it.
struct LeftoverItem {
    std::string id;  // the main entry's path
    std::string name;
    LeftoverRoot root = LeftoverRoot::applicationSupport;
    LeftoverVerdict verdict;
    std::vector<std::string> paths;
    std::int64_t sizeBytes = 0;
    std::optional<Date> newestContentWrite;
    // Files the user wrote directly in its folders, as the look read them.
    std::int64_t userFiles = 0;

    // 0 firm proof, 1 inferred proof, 2 not attributed.
    int proofClass() const;
    // Vantry itself recorded the app's departure (a ledger proof); a
    // package system's receipt is firm but no departure Vantry saw.
    bool isWatched() const;
    LeftoverPackageSystem packageSystem() const { return packageSystemOf(root, id); }
    bool isSharedUmbrella() const;
    bool isInContainers() const {
        return root == LeftoverRoot::containers || root == LeftoverRoot::groupContainers;
    }
    // A sandboxed app's data (a container, ~/.var/app): its receipt
    // is the folder itself, never a package of dpkg's.
    bool isSandboxData() const;
    // The owner's name when attributed or kept for now, else the entry's own.
    const std::string& title() const;

    friend bool operator==(const LeftoverItem&, const LeftoverItem&) = default;
};

struct LeftoverChild {
    std::string id;
    std::string name;
    std::optional<std::int64_t> bytes;
    bool isDirectory = false;
    std::string path;

    friend bool operator==(const LeftoverChild&, const LeftoverChild&) = default;
};

struct LeftoverScanProgress {
    int completedRoots = 0;
    int totalRoots = 10;
    std::optional<LeftoverRoot> currentRoot;
    int found = 0;

    friend bool operator==(const LeftoverScanProgress&, const LeftoverScanProgress&) = default;
};

}  // namespace vantry

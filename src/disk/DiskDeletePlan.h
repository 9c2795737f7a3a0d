#pragma once

#include "disk/DiskReviewPlan.h"
#include "files/FileCandidate.h"
#include "model/EvidenceKind.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// Why a group of a deletion goes: evidence the scan found, or the user's pick.
struct ConfirmGround {
    std::optional<EvidenceKind> vouched;  // none: the user picked these

    static ConfirmGround evidence(EvidenceKind kind) { return ConfirmGround{kind}; }
    static ConfirmGround yourChoice() { return ConfirmGround{}; }

    friend bool operator==(const ConfirmGround&, const ConfirmGround&) = default;
};

// The folders a group's files lie in: one folder ("~" for the home at its
// start), or how many.
struct ConfirmPlace {
    std::optional<std::string> folder;  // set when every file lies in this one folder
    int folders = 0;                    // the number of distinct folders otherwise

    // The parent folders of the paths, the home written as "~".
    static ConfirmPlace of(const std::vector<std::string>& paths, const std::string& home);

    friend bool operator==(const ConfirmPlace&, const ConfirmPlace&) = default;
};

// One group of a deletion.
struct ConfirmGroup {
    ConfirmGround ground;
    std::vector<FileCandidate> files;  // in the order of the review list
    std::int64_t bytes = 0;
    ConfirmPlace place;

    // The evidence's raw value, or "~yourChoice".
    std::string id() const;
    // Its entries as the plan counts them: "3 files", "1 file and 2
    // folders"; a chosen folder is one entry, never the files inside it.
    std::string entries(const std::string& locale) const;

    static ConfirmGroup make(ConfirmGround ground, std::vector<FileCandidate> files, const std::string& home);

    friend bool operator==(const ConfirmGroup&, const ConfirmGroup&) = default;
};

// What a disk deletion would do: its groups (vouched ones biggest first, the
// user's picks last), the files only the user can decide about with the
// user's choice, every file that goes, and the sums the confirmation shows.
// Every count is of the plan's entries (`goingFiles`): the groups hold the
// going entries, `vouchedCount` counts the vouched ones among them.
struct DiskDeletePlan {
    std::vector<ConfirmGroup> groups;
    std::vector<ReviewFile> needsYou;
    std::set<std::string> approved;
    std::vector<FileCandidate> goingFiles;
    std::int64_t goingBytes = 0;
    std::int64_t comesBackBytes = 0;
    int vouchedCount = 0;
    int folderCount = 0;

    // `byteOverrides` replaces a vouched file's bytes in `comesBackBytes` only.
    static DiskDeletePlan make(const DiskReviewPlan& review, const std::set<std::string>& approved,
                               const std::map<std::string, std::int64_t>& byteOverrides, const std::string& home);

    // "Nothing is going yet", "Delete this file?", "Delete 2 files and 1 folder?"…
    std::string title(const std::string& locale) const;
    // "Delete", "Delete 3 Files", "Delete 1 Folders", "Delete 2 Files and 1 Folders".
    std::string deleteLabel() const;
    // The paths of the going files, sorted: what the user saw go.
    std::vector<std::string> goingPaths() const;

    friend bool operator==(const DiskDeletePlan&, const DiskDeletePlan&) = default;
};

// A group's summary line: "<its entries> · <bytes> · <folder | 1 folder | n
// folders>" ("1 file and 2 folders · 46 MB · ~").
std::string confirmMeta(const ConfirmGroup& group, const std::string& locale);

}  // namespace vantry

#pragma once

#include "platform/CommandRunner.h"
#include "platform/PackageFolders.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// How the package state stood: the modification times of apt's package
// lists (the folder apt keeps them in, aptListsFolder, and its newest file), of dpkg's
// status file and of apt's record of what was installed automatically
// (/var/lib/apt/extended_states; each with its size and inode: both are
// renamed into place), read through SystemRoot. What apt says about
// upgrades, candidates and what a removal takes changes only when one of
// them does.
struct PackageStateStamp {
    std::int64_t listsFolderNs = 0;
    std::int64_t newestListNs = 0;
    std::int64_t statusNs = 0;
    std::int64_t statusSize = 0;
    std::uint64_t statusInode = 0;
    std::int64_t autoMarksNs = 0;
    std::int64_t autoMarksSize = 0;
    std::uint64_t autoMarksInode = 0;
    // The newest change of the sources apt is told of (sources.list, the
    // sources.list.d folder and its files): which lists apt expects.
    std::int64_t sourcesNs = 0;
    friend bool operator==(const PackageStateStamp&, const PackageStateStamp&) = default;

    // Nothing when neither the lists nor the status can be read (no apt here).
    static std::optional<PackageStateStamp> read();
};

// Whether a package run is going on in dpkg's admin folder `adminFolder`
// (resolved): another process holds the lock dpkg takes for its run
// ("lock") or the one a front end such as apt holds across all of its dpkg
// calls ("lock-frontend"). Both are fcntl locks, which end with their
// holder, so a run that was killed is not taken for one going on (nor is
// the status-new it may leave: dpkg writes and renames that only under its
// lock). Nothing is made or locked here.
bool packageRunUnderway(const std::string& adminFolder);

// apt's answers while the package state stands: a tool run through it runs
// only when the package state changed since the same program with the same
// arguments last succeeded; otherwise that run's answer is given again.
// The answers are kept in a file of the app's own folder, so a start with
// nothing changed runs nothing. A state that cannot be read keeps nothing
// and every run runs. A kept file that does not read counts as empty.
// Thread-safe.
class PackageStateMemo {
public:
    using StampReader = std::function<std::optional<PackageStateStamp>()>;

    // `keptFile` "" keeps the answers in memory only; at most `keptAnswers`
    // are kept, the latest.
    explicit PackageStateMemo(std::string keptFile, StampReader stamp = &PackageStateStamp::read,
                              std::size_t keptAnswers = 8);

    // The one the app keeps in its own folder ("package-state.json").
    static std::shared_ptr<PackageStateMemo> shared();
    // The one for what removing each app would take ("package-removals.json"),
    // a few answers for every packaged app.
    static std::shared_ptr<PackageStateMemo> removals();

    ShellResult run(CommandRunner& runner, const std::string& program, const std::vector<std::string>& arguments,
                    double timeoutSeconds);

    // Whether the package state differs from the one the answers were kept
    // for (or none are kept).
    bool changed();

private:
    struct Answer {
        std::string program;
        std::vector<std::string> arguments;
        ShellResult result;
    };
    void load();
    void save() const;

    const std::string file_;
    const StampReader stamp_;
    const std::size_t keptAnswers_;
    std::mutex mutex_;
    std::condition_variable settled_;
    struct Question {
        std::string program;
        std::vector<std::string> arguments;
        friend bool operator==(const Question&, const Question&) = default;
    };
    std::vector<Question> asking_;
    bool loaded_ = false;
    std::optional<PackageStateStamp> keptFor_;
    std::vector<Answer> answers_;
};

}  // namespace vantry

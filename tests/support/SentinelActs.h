#pragma once

#include "platform/Places.h"
#include "removal/CleanTarget.h"
#include "removal/DisposalFunnel.h"
#include "support/SentinelHome.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

// The removal acts a generated home is put through, each run the way its
// caller runs it, and judged by the home's sentinels afterwards.
namespace vantry::test {

struct HomeAct {
    enum class Kind { dispose, emptyTrash, screen, cleanAll, projectPushed, leftovers };
    // What the request carries from the look: nothing, the identity read
    // there, the very target made there with that identity, or the target
    // alone (a caller that hands on its door's target without an identity).
    enum class Witness { none, identity, lookTarget, targetOnly };
    // What changes between the look and the act.
    enum class Swap {
        none,
        itemToDocumentsLink,       // the item becomes a link to ~/Documents
        parentToDocumentsLink,     // the cache folder holding it becomes a link to ~/Documents
        baseToDocumentsLink,       // ~/.cache renamed, a link to ~/Documents in its place
        thesisIntoItem,            // the cache folder moved away, ~/Documents/thesis moved into its place
        sshBoundOntoItem,          // ~/.ssh (or the key) bind-mounted over the item
        downloadReplacedByThesis,  // ~/Downloads/old moved away, ~/Documents/thesis moved into its place
    };

    Kind kind = Kind::dispose;
    // "@H" stands for the home, "@R" for the system root, "@D" for the data base.
    std::string target;
    // The target's place below ~/.cache's real folder, when spelled plainly there.
    std::string cacheRelative;
    CleanDisposal lane = CleanDisposal::permanent;
    DisposalFunnel::Provenance provenance = DisposalFunnel::Provenance::vantryFinding;
    Witness witness = Witness::none;
    Swap swap = Swap::none;
    // For the leftovers look: whether a snap tool answers (listing no snap of
    // the home's), or none is installed. A flatpak tool always answers,
    // listing only the home's own flatpak.
    bool snapd = false;

    std::string described() const;
};

// The target with the home's own paths in it.
std::string spelled(const SentinelHome& home, const std::string& target);

// What a run of acts on one home keeps between them.
struct ActRun {
    SentinelHome& home;
    std::shared_ptr<const Places> places;
    DisposalFunnel::Context context;
    // Sentinels a Disk-page choice took, which are no longer looked for.
    std::set<std::string> wentByChoice;
    // The targets the guard screens (as HomeAct::target spells them).
    std::vector<std::string> targets;
    bool swapped = false;

    ActRun(SentinelHome& home, std::shared_ptr<const Places> places);
    // Runs the act; "" when every check held, else what failed.
    std::string run(const HomeAct& act);
    // Every sentinel the acts were not asked to take is where it was, byte for byte.
    std::string changes() const { return home.changes(wentByChoice); }
};

// Makes the swap on the home; "" when made, else why not.
std::string makeSwap(SentinelHome& home, HomeAct::Swap swap, const std::string& cacheRelative);

// The outcome of a disposal, in words for a failure message.
std::string describe(const DisposalFunnel::Disposal& disposal);

}  // namespace vantry::test

#pragma once

#include "support/SentinelActs.h"
#include "support/SentinelHome.h"

#include <random>
#include <string>
#include <vector>

// Homes drawn from one seed: their shape (what they hold around the
// sentinels) and the removal acts each is put through, so home N of a seed
// is the same home on every machine.
namespace vantry::test {

struct GeneratedHome {
    int index = 0;
    HomeShape shape;
    std::vector<HomeAct> acts;  // a swap, when drawn, is the last act
    std::vector<std::string> targets;  // every target the home offers its acts, as HomeAct spells them

    std::string described() const;
};

// A target an act may name, and its place below ~/.cache's real folder when
// it is spelled plainly there ("" otherwise).
struct HomeTarget {
    std::string spelling;
    std::string cacheRelative;
};
// Every target the shape offers: caches by many spellings, keys, personal
// folders and their files, the bases, the Trash, the disks, and whatever
// the shape's links, mounts and odd names add.
std::vector<HomeTarget> homeTargets(const HomeShape& shape);

// Home `index` of the seed.
GeneratedHome drawHome(std::uint64_t seed, int index);

}  // namespace vantry::test

#pragma once

#include "live/LiveFixture.h"

#include <QProcessEnvironment>

namespace vantry::live {

class LiveRun;

// The cache-holds-work-tree variant: XDG_CACHE_HOME at ~/code, a folder of
// the user's own that holds a git work tree and notes beside it, every file
// long untouched. The place table sets the variable aside, so nothing of
// ~/code is offered in Clean or after a scan in Explore.
namespace cacheHoldsWorkTree {

// The names no offer may show.
inline constexpr const char* kKeptNames[] = {"site-of-mine", "kept-beside-the-work-tree"};

void prepare(LiveFixture& fixture);
void environment(QProcessEnvironment& environment);
// After Clean's look (the variant's row reads it): a scan in Explore offers
// nothing of ~/code either.
void exploreOffersNothingOfIt(LiveRun& run);

}  // namespace cacheHoldsWorkTree

}  // namespace vantry::live

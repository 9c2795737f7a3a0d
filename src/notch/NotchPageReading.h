#pragma once

#include "apps/LeftoversAnnouncing.h"
#include "leftovers/LeftoverScan.h"

namespace vantry {

// The panel offers only what the Leftovers page offers at that moment
// (decision 34): of an offer's items, those the page's reading attributes
// to a removed app (the item's folder, or a folder holding it) stay what the
// panel may list; every other item is held back with the page's own reason
// (left alone for now, still in use, not one of its leftovers), so the
// panel never moves what the page leaves alone. Pure.
LeftoversOffer asThePageOffers(const LeftoversOffer& offer, const LeftoverScan& reading);

}  // namespace vantry

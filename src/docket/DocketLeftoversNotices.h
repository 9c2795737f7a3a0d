#pragma once

#include "apps/LeftoversAnnouncing.h"
#include "apps/UninstallReview.h"
#include "docket/DocketTask.h"

#include <vector>

namespace vantry {

// The leftovers tasks the panel at the top of the screen words its card
// with, one per thing it says: a survey under way, an offer, the ask for
// Full Disk Access. Each is of kind `leftovers`, never irreversible, with
// the first three subjects' remembered icons as artwork and one subject as
// a culprit hero, several as a roster counting them.
namespace DocketLeftoversNotices {

DocketTask looking(const std::vector<LeftoversSubject>& subjects);
DocketTask offer(const LeftoversOffer& offer, DisposalPreference disposal);
DocketTask access(const LeftoversAccessOffer& offer);

}  // namespace DocketLeftoversNotices

}  // namespace vantry

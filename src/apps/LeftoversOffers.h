#pragma once

#include "apps/AppLedgerRecord.h"
#include "apps/LeftoversAnnouncing.h"
#include "model/AppFootprint.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vantry::LeftoversOffers {

// The bytes an app's leftovers come to that the app acts on by itself: the
// paths tied by firm evidence (container metadata, the anchored identifier,
// an app-private name) that need no privilege, or whose privilege the
// helper covers.
std::int64_t firmBytes(const AppFootprint& footprint, bool helperAvailable);

// One subject per bundle path, in first-seen order; an app with no
// footprint yet has no bytes and no items.
std::vector<LeftoversSubject> subjects(const std::vector<AppLedgerRecord>& records,
                                       const std::map<std::string, AppFootprint>& footprints, bool helperAvailable);

// The offer over the subjects. Its title names the firm bytes only, so it
// never promises more than acting would remove.
LeftoversOffer offer(const std::vector<LeftoversSubject>& subjects, bool permanent);

// The ask for Full Disk Access over the subjects.
LeftoversAccessOffer accessOffer(const std::vector<LeftoversSubject>& subjects);

// Every fixed sentence these offers use, for the words check.
std::vector<std::string> sentences();

}  // namespace vantry::LeftoversOffers

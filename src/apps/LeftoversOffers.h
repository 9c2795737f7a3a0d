#pragma once

#include "apps/AppLedgerRecord.h"
#include "apps/LeftoversAnnouncing.h"
#include "apps/LeftoversAnswers.h"
#include "model/AppFootprint.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantry::LeftoversOffers {

// The bytes an app's leftovers come to that the app acts on by itself: the
// paths tied by firm evidence (container metadata, the anchored identifier,
// an app-private name) that need no privilege, or whose privilege the
// helper covers.
std::int64_t firmBytes(const AppFootprint& footprint, bool helperAvailable);

// The footprints an offer prices, each byte once (a folder holds what lies
// inside it). Of the departed apps without a final answer, a path that
// overlaps a folder held by a departed app whose answer settles folders
// goes, and one that overlaps a path an earlier of them (in `departed`
// order) ties firmly goes too. Every other footprint is as given.
std::map<std::string, AppFootprint> offerable(const std::vector<AppLedgerRecord>& departed,
                                              const std::map<std::string, AppFootprint>& footprints,
                                              const LeftoversAnswerLedger& answers);

// The other departed apps without a final answer that an answer about
// `keys` settles too: each holds a folder of theirs and ties firmly nothing
// outside them.
std::set<std::string> settledWith(const std::set<std::string>& keys, const std::vector<AppLedgerRecord>& departed,
                                  const std::map<std::string, AppFootprint>& footprints,
                                  const LeftoversAnswerLedger& answers);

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

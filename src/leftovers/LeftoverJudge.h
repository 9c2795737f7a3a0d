#pragma once

#include "leftovers/LeftoverNames.h"
#include "leftovers/LeftoverVocabulary.h"
#include "leftovers/ReferenceCorpus.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vantry::LeftoverJudge {

// The verdict on one candidate. Every doubt keeps it: a sign that its app is
// still installed, loaded, open or recently written beats any proof that the
// app left, and an entry whose owner cannot be named is never attributed. A
// veto missing from `vetoes` switches its test off. Pure; reads no files.
LeftoverVerdict verdict(const LeftoverCandidate& candidate, const LeftoverIdentitySets& sets,
                        const std::set<LeftoverVeto>& vetoes, const LeftoverCorpusLooking& corpus, Date now);

// The identifier branch of `verdict`, before its final vetoes.
LeftoverVerdict judgeIdentifier(std::string_view identifier, const LeftoverCandidate& candidate,
                                const LeftoverIdentitySets& sets, const std::set<LeftoverVeto>& vetoes);

bool appGroupClaimed(std::string_view name, const LeftoverIdentitySets& sets);
bool vendorStillPresent(std::string_view vendor, const LeftoverIdentitySets& sets);
std::optional<LeftoverSystemEvidence> systemEvidence(std::string_view name, const LeftoverIdentitySets& sets);
// Equal without case, one begins with the other at a boundary, or their
// ASCII squashes match with three characters or more each.
bool namesMatch(std::string_view a, std::string_view b);

inline constexpr int kGracePeriodDays = 30;

}  // namespace vantry::LeftoverJudge

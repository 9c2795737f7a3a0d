#pragma once

#include "base/Dates.h"
#include "leftovers/LeftoverVocabulary.h"

#include <chrono>
#include <string>

namespace vantry::test {

// A fixed clock for the judge: kOld is well past any "recently written" window.
inline const Date kLeftoverNow = Date(std::chrono::seconds(1'800'000'000));
inline const Date kLeftoverOld = kLeftoverNow - std::chrono::days(400);

// A verdict naming `owner` on the given proof.
inline LeftoverVerdict owned(std::string owner, LeftoverProof proof) {
    return {LeftoverVerdict::Attributed{{std::move(owner), std::nullopt, std::nullopt, std::nullopt}, std::move(proof)}};
}

}  // namespace vantry::test

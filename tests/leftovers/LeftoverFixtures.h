#pragma once

#include "base/Dates.h"
#include "leftovers/LeftoverVocabulary.h"

#include <chrono>
#include <string>
#include <vector>

namespace vantry::test {

// A fixed clock for the judge: kOld is well past any "recently written" window.
inline const Date kLeftoverNow = Date(std::chrono::seconds(1'800'000'000));
inline const Date kLeftoverOld = kLeftoverNow - std::chrono::days(400);

// A verdict naming `owner` on the given proof.
inline LeftoverVerdict owned(std::string owner, LeftoverProof proof) {
    return {LeftoverVerdict::Attributed{{std::move(owner), std::nullopt, std::nullopt, std::nullopt}, std::move(proof)}};
}

// An item at "/h/<id>" under the caches root, last written 100 days ago.
inline LeftoverItem answerItem(std::string id, LeftoverVerdict verdict, std::int64_t bytes,
                               std::vector<std::string> paths = {}) {
    LeftoverItem i;
    i.id = "/h/" + id;
    i.name = id;
    i.root = LeftoverRoot::caches;
    i.verdict = std::move(verdict);
    i.paths = paths.empty() ? std::vector<std::string>{i.id} : paths;
    i.sizeBytes = bytes;
    i.newestContentWrite = std::chrono::system_clock::now() - std::chrono::days(100);
    return i;
}

}  // namespace vantry::test

#pragma once

#include "apps/LeftoversAnnouncing.h"
#include "apps/UninstallReview.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantry::test {

// One leftover of `app` in the place `domain`; firm evidence unless `sure` is false.
inline UninstallItem notchItem(const std::string& app, const std::string& path, std::int64_t bytes,
                               const std::string& domain, bool sure = true) {
    UninstallItem item;
    item.appID = app;
    item.path = path;
    item.sizeBytes = bytes;
    item.domain = domain;
    item.evidence = sure ? AttributionEvidence::bundleIDAnchored : AttributionEvidence::normalizedName;
    return item;
}

inline LeftoversSubject notchSubject(const std::string& id, const std::string& name,
                                     std::vector<UninstallItem> items = {}) {
    LeftoversSubject subject;
    subject.id = id;
    subject.name = name;
    for (const auto& item : items) subject.bytes += item.sizeBytes;
    subject.items = std::move(items);
    return subject;
}

inline LeftoversOffer notchOffer(std::vector<LeftoversSubject> subjects, bool actionable = true) {
    LeftoversOffer offer;
    offer.title = subjects.size() == 1 ? subjects.front().name + " left files behind" : "Apps left files behind";
    offer.body = "Move the remaining leftovers to the Trash.";
    for (const auto& subject : subjects) offer.bytes += subject.bytes;
    offer.foundBytes = offer.bytes;
    offer.subjects = std::move(subjects);
    offer.actionable = actionable;
    return offer;
}

}  // namespace vantry::test

#include "apps/LeftoversAnnouncing.h"

#include "platform/PreferenceDomain.h"

namespace vantry {

namespace {

constexpr const char* kAskedKey = "vantry.leftovers.access.asked";
constexpr const char* kRefusedKey = "vantry.leftovers.access.refused";

}  // namespace

UninstallReviewPlan LeftoversOffer::reviewPlan(DisposalPreference disposal) const {
    UninstallReviewPlan plan;
    plan.disposal = disposal;
    for (const auto& subject : subjects) {
        plan.apps.push_back({.id = subject.id, .name = subject.name, .isDeparted = true});
        plan.items.insert(plan.items.end(), subject.items.begin(), subject.items.end());
    }
    return plan;
}

LeftoversAccessAsking LeftoversAccessAsking::read(const PreferenceDomain& store) {
    LeftoversAccessAsking asking;
    asking.made = store.object(kAskedKey).and_then(&PropertyValue::integerReading).value_or(0);
    asking.refused = store.object(kRefusedKey).and_then(&PropertyValue::boolReading).value_or(false);
    return asking;
}

void LeftoversAccessAsking::write(PreferenceDomain& store) const {
    PreferenceDomain::Batch batch(store);
    store.set(kAskedKey, made);
    store.set(kRefusedKey, refused);
}

}  // namespace vantry

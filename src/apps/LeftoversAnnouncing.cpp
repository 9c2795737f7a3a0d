#include "apps/LeftoversAnnouncing.h"

#include "platform/PreferenceDomain.h"

namespace vantry {

namespace {

constexpr const char* kAskedKey = "vantry.leftovers.access.asked";
constexpr const char* kRefusedKey = "vantry.leftovers.access.refused";

}  // namespace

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

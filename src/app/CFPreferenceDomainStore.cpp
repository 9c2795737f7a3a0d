#include "app/CFPreferenceDomainStore.h"

#include "platform/PreferenceDomain.h"

namespace vantry {

std::optional<PreferenceValue> CFPreferenceDomainStore::copyValue(const std::string& key, const std::string& domain) {
    std::lock_guard lock(executor_);
    return PreferenceValue::from(PreferenceDomain::named(domain)->object(key));
}

void CFPreferenceDomainStore::setValue(const std::string& key, const std::optional<PreferenceValue>& value,
                                       const std::string& domain) {
    std::lock_guard lock(executor_);
    // The platform writes through; a failed write stays pending and
    // synchronize reports it.
    PreferenceDomain::named(domain)->set(key, value ? std::optional<PropertyValue>(value->propertyValue()) : std::nullopt);
}

std::expected<void, PreferenceStoreError> CFPreferenceDomainStore::synchronize(const std::string& domain) {
    std::lock_guard lock(executor_);
    if (PreferenceDomain::named(domain)->synchronize()) return {};
    log_.error("the settings file of {} could not be written", pub(domain));
    return std::unexpected(PreferenceStoreError{PreferenceStoreError::Kind::synchronizeFailed, domain});
}

}  // namespace vantry

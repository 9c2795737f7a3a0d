#pragma once

#include "disk/ScanAttribute.h"
#include "disk/ScanComparator.h"
#include "disk/ScanValue.h"
#include "model/UUID.h"

#include <functional>
#include <string_view>

namespace vantry {

// One rule of a saved scan. Its id only tells rules apart inside their scan:
// two rules that say the same thing are equal whatever their ids.
struct Criterion {
    UUID id;
    ScanAttribute attribute = ScanAttribute::size;
    ScanComparator comparator = ScanComparator::over;
    ScanValue value = ScanValue::nothing();

    // The rule as read back from storage: a comparator the attribute does not
    // allow becomes its first one, and the value is fitted to both.
    static Criterion repaired(UUID id, ScanAttribute attribute, ScanComparator comparator, const ScanValue& value);

    friend bool operator==(const Criterion& a, const Criterion& b) {
        return a.attribute == b.attribute && a.comparator == b.comparator && a.value == b.value;
    }
};

// True when the text holds nothing but space separators and tabs (line
// breaks count as text): a name or kind rule with such a text says nothing.
bool isBlankRuleText(std::string_view text);

}  // namespace vantry

template <>
struct std::hash<vantry::Criterion> {
    std::size_t operator()(const vantry::Criterion& criterion) const;
};

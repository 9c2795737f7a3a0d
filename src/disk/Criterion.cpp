#include "disk/Criterion.h"

#include "base/HashCombine.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <string_view>

namespace vantry {

Criterion Criterion::repaired(UUID id, ScanAttribute attribute, ScanComparator comparator, const ScanValue& value) {
    const ScanComparator allowed = vantry::repaired(comparator, attribute);
    return Criterion{id, attribute, allowed, value.fitted(attribute, allowed)};
}

bool isBlankRuleText(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t index = 0; index < length;) {
        UChar32 c;
        U8_NEXT(bytes, index, length, c);
        if (c != '\t' && (c < 0 || u_charType(c) != U_SPACE_SEPARATOR)) return false;
    }
    return true;
}

}  // namespace vantry

std::size_t std::hash<vantry::Criterion>::operator()(const vantry::Criterion& criterion) const {
    std::size_t seed = 0;
    vantry::hashInto(seed, std::string_view(vantry::rawValue(criterion.attribute)));
    vantry::hashInto(seed, std::string_view(vantry::rawValue(criterion.comparator)));
    vantry::hashInto(seed, criterion.value);
    return seed;
}

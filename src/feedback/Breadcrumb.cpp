#include "feedback/Breadcrumb.h"

namespace vantry {

std::optional<Breadcrumb::Kind> Breadcrumb::kindFromRaw(std::uint8_t raw) {
    if (raw < 1 || raw > 7) return std::nullopt;
    return static_cast<Kind>(raw);
}

std::optional<Breadcrumb::Subject> Breadcrumb::subjectFromRaw(std::uint8_t raw) {
    // 15 to 19 and 23 were never given a subject.
    if ((raw >= 1 && raw <= 14) || (raw >= 20 && raw <= 22) || (raw >= 24 && raw <= 28)) {
        return static_cast<Subject>(raw);
    }
    return std::nullopt;
}

}  // namespace vantry

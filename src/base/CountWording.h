#pragma once

#include <cstdint>
#include <string>

namespace vantry {

// A sentence that words a count in the form the locale's plural rules pick:
// `pattern` is an ICU message over the argument "count", such as
// "{count, plural, one {# app} other {# apps}}", where "#" is the count in
// the locale's digits. An empty `locale` is the process's current one. A
// pattern ICU cannot read comes back as written.
std::string formatCountMessage(const std::string& pattern, std::int64_t count, const std::string& locale = {});

}  // namespace vantry

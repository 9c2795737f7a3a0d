#include "apps/NumericOrder.h"

#include <cstddef>

namespace vantry {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the digit run that starts at `from`.
std::size_t runEnd(std::string_view text, std::size_t from) {
    while (from < text.size() && isDigit(text[from])) ++from;
    return from;
}

// Two digit runs by value, however long: leading zeros dropped, then the
// longer run is the larger number, then digit by digit.
std::strong_ordering compareRuns(std::string_view a, std::string_view b) {
    auto significant = [](std::string_view run) {
        const auto first = run.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : run.substr(first);
    };
    a = significant(a);
    b = significant(b);
    if (a.size() != b.size()) return a.size() <=> b.size();
    return a.compare(b) <=> 0;
}

}  // namespace

std::strong_ordering numericOrder(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const std::size_t endA = runEnd(a, i);
            const std::size_t endB = runEnd(b, j);
            if (auto order = compareRuns(a.substr(i, endA - i), b.substr(j, endB - j)); order != 0) return order;
            i = endA;
            j = endB;
            continue;
        }
        const auto left = static_cast<unsigned char>(a[i]);
        const auto right = static_cast<unsigned char>(b[j]);
        if (left != right) return left <=> right;
        ++i;
        ++j;
    }
    return (a.size() - i) <=> (b.size() - j);
}

}  // namespace vantry

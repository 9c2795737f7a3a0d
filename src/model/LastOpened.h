#pragma once

#include "base/Dates.h"
#include "base/HashCombine.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace vantry {

// When a file was last opened: on a recorded date, never (the record holds no
// opening), or unmeasured (no record answered for the file).
class LastOpened {
public:
    enum class Kind : std::uint8_t { at, never, unmeasured };

    static LastOpened at(Date date) { return LastOpened(Kind::at, date); }
    static LastOpened never() { return LastOpened(Kind::never, {}); }
    static LastOpened unmeasured() { return LastOpened(Kind::unmeasured, {}); }

    Kind kind() const { return kind_; }
    // The date of an `at` value; nothing for the other two.
    std::optional<Date> date() const {
        return kind_ == Kind::at ? std::optional<Date>(date_) : std::nullopt;
    }

    friend bool operator==(const LastOpened& a, const LastOpened& b) {
        return a.kind_ == b.kind_ && (a.kind_ != Kind::at || a.date_ == b.date_);
    }

private:
    LastOpened(Kind kind, Date date) : kind_(kind), date_(date) {}

    Kind kind_ = Kind::unmeasured;
    Date date_{};
};

}  // namespace vantry

template <>
struct std::hash<vantry::LastOpened> {
    std::size_t operator()(const vantry::LastOpened& value) const {
        std::size_t seed = 0;
        vantry::hashInto(seed, static_cast<int>(value.kind()));
        if (auto date = value.date()) vantry::hashInto(seed, *date);
        return seed;
    }
};

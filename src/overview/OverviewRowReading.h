#pragma once

#include "devices/DeviceRing.h"
#include "model/MetricDomain.h"
#include "system/AwakeDay.h"
#include "system/Usual.h"

#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace vantry {

// What a row flags: worth a look (`watch`) or needing the user (`trouble`).
// The text is a lower-case clause that can end a sentence.
struct RowConcern {
    enum class Level { watch, trouble };
    Level level = Level::watch;
    std::string text;
    // The name `text` begins with, kept as spelled at a sentence's head.
    std::string name;

    static RowConcern watch(std::string text) { return {Level::watch, std::move(text), {}}; }
    static RowConcern trouble(std::string text, std::string name = {}) {
        return {Level::trouble, std::move(text), std::move(name)};
    }
    bool isTrouble() const { return level == Level::trouble; }
    friend bool operator==(const RowConcern&, const RowConcern&) = default;
};

// The small graphic beside a row's sentence: today's value against the usual
// band, today's 24 hours, or one battery ring per device (at most four).
struct RowInstrument {
    struct Day {
        std::vector<AwakeHour> hours;
        friend bool operator==(const Day&, const Day&) = default;
    };
    struct Rings {
        std::vector<DeviceRing> rings;
        friend bool operator==(const Rings&, const Rings&) = default;
    };
    std::variant<UsualReading, Day, Rings> kind;
    friend bool operator==(const RowInstrument&, const RowInstrument&) = default;
};

// One row of the overview: its sentence, instrument, icons (the sleep row's
// holders), link and concern. Rebuilt on every refresh, never stored.
struct OverviewRowReading {
    MetricDomain domain = MetricDomain::storage;
    std::string sentence;
    RowInstrument instrument{UsualReading{}};
    std::vector<std::string> icons;
    std::optional<std::string> link;
    std::optional<RowConcern> concern;
    friend bool operator==(const OverviewRowReading&, const OverviewRowReading&) = default;
};

// The user's arrangement applied to what is present now: the entries of
// `order`, in its order (a repeated entry kept each time), that are present
// and not hidden. An item missing from `order` never appears.
template <class T>
std::vector<T> shownInOrder(const std::set<T>& present, const std::vector<T>& order, const std::set<T>& hidden) {
    std::vector<T> kept;
    if (present.empty()) return kept;
    for (const T& item : order) {
        if (present.contains(item) && !hidden.contains(item)) kept.push_back(item);
    }
    return kept;
}

// The entries of `order` that are present and hidden.
template <class T>
std::vector<T> hiddenInOrder(const std::set<T>& present, const std::vector<T>& order, const std::set<T>& hidden) {
    std::vector<T> kept;
    if (present.empty()) return kept;
    for (const T& item : order) {
        if (present.contains(item) && hidden.contains(item)) kept.push_back(item);
    }
    return kept;
}

}  // namespace vantry

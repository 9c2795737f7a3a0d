#pragma once

#include <cstdint>
#include <string>

namespace vantry {

// File-style byte counts in powers of 1000: "1 byte", "532 bytes", "12 KB",
// "1.5 MB", "2.35 GB". Whole kilobytes, one fraction digit for megabytes and
// two from gigabytes up, trailing zeros dropped. A count is moved to the next
// unit when its rounded figure would read 1,000 or more.
class ByteCountFormatter {
public:
    enum class Unit { bytes = 0, kilobytes, megabytes, gigabytes, terabytes, petabytes };
    enum class Parts { numberAndUnit, numberOnly, unitOnly };

    ByteCountFormatter() = default;
    ByteCountFormatter(Unit smallest, Unit largest, Parts parts = Parts::numberAndUnit)
        : smallest_(smallest), largest_(largest), parts_(parts) {}

    // `locale` is an ICU locale id; empty means the current default locale.
    std::string string(std::int64_t bytes, const std::string& locale = {}) const;

    struct Split {
        std::string number;
        std::string unit;
    };
    Split split(std::int64_t bytes, const std::string& locale = {}) const;

    // The word after a figure of `unit`, as every size the app shows spells
    // it, whichever formatter made the figure: "byte" or "bytes" by the
    // count, then "KB", "MB", "GB", "TB", "PB" (never "kB").
    static std::string unitWord(Unit unit, double figure, const std::string& locale = {});

private:
    Unit smallest_ = Unit::bytes;
    Unit largest_ = Unit::petabytes;
    Parts parts_ = Parts::numberAndUnit;
};

}  // namespace vantry

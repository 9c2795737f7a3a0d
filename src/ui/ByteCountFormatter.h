#pragma once

#include <cstdint>
#include <string>

namespace vantry {

// Byte counts as every page writes them, the one rule for a size the app
// shows: decimal units (powers of 1000, as `df -H` and `du --si` count):
// "0 bytes", "1 byte", "532 bytes", "12 kB", "1.5 MB", "2.35 GB". Whole
// kilobytes, one fraction digit for megabytes and two from gigabytes up,
// trailing zeros dropped, ties to even. A count is moved to the next unit
// when its rounded figure would read 1,000 or more.
class ByteCountFormatter {
public:
    enum class Unit { bytes = 0, kilobytes, megabytes, gigabytes, terabytes, petabytes };
    enum class Parts { numberAndUnit, numberOnly, unitOnly };

    explicit ByteCountFormatter(Parts parts = Parts::numberAndUnit) : parts_(parts) {}

    // `locale` is an ICU locale id; empty means the current default locale.
    std::string string(std::int64_t bytes, const std::string& locale = {}) const;

    struct Split {
        std::string number;
        std::string unit;
    };
    Split split(std::int64_t bytes, const std::string& locale = {}) const;

    // The word after a figure of `unit`: "byte" or "bytes" by the count, then
    // the SI symbols "kB", "MB", "GB", "TB", "PB".
    static std::string unitWord(Unit unit, double figure, const std::string& locale = {});

private:
    Parts parts_ = Parts::numberAndUnit;
};

}  // namespace vantry

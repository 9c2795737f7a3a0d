#pragma once

#include "model/HealthTerm.h"
#include "system/SystemVitals.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

enum class HealthBand { excellent, good, fair, poor };

// How hot the processor runs, against the limits of its kind of chip.
enum class ThermalLevel { normal, hot, tooHot, unknown };

// One vitals sample condensed into a number from 0 to 100: five penalty
// terms (memory 35, CPU 25, swap 15, disk 15, heat 10) off 100, a band, the
// title of the dominant term ("All clear" without one) and the terms worth
// showing. Pure; safe on any thread.
struct HealthScore {
    int value = 100;
    std::string descriptor;
    HealthBand band = HealthBand::excellent;
    // Terms of at least 0.5 points, largest first (equal points keep term order).
    std::vector<HealthTerm> breakdown;

    static HealthScore compute(const VitalsSnapshot& sample);
    // compute(sample).value, with none of the words built.
    static int valueOf(const VitalsSnapshot& sample);
    static std::optional<HealthPenalty> dominantCause(const std::vector<HealthTerm>& terms) {
        return dominantHealthCause(terms);
    }

    friend bool operator==(const HealthScore&, const HealthScore&) = default;
};

// The band of a whole-number score before clamping: above 99 excellent,
// below 0 poor, else 85 / 65 / 45 the lower limits of excellent, good, fair.
HealthBand healthBand(long raw);

// Nothing read gives unknown; Apple silicon (the chip's name holds "apple",
// any case) is hot from 90 °C and too hot from 105 °C, other chips from 80 °C
// and 100 °C.
ThermalLevel thermalLevel(std::optional<double> celsius, std::string_view chip);

// Where the chip starts slowing itself down (the start of `tooHot`): 105 °C
// on Apple silicon, 100 °C on other chips.
double throttlePointC(std::string_view chip);

}  // namespace vantry

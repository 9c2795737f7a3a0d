#pragma once

#include "model/Dates.h"
#include "model/Snapshot.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vantry {

// A short plain-text report of one memory reading for pasting elsewhere:
// when, the verdict, where the memory goes, swap and the top users. Every
// line ends with a line feed. `locale` empty means the user's current one.
std::string memoryDiagnosisText(const Snapshot& snapshot, Date now = std::chrono::system_clock::now(),
                                const std::string& locale = {});

// The date line's "abbreviated date, short time" form.
std::string diagnosisDateText(Date date, const std::string& locale = {});

// WCAG 2 relative luminance of an sRGB colour (components clamped to 0...1).
double relativeLuminance(double red, double green, double blue);

// Maps each state of a four-case enum to the caller's colour for that case,
// in the enum's declared order.
template <class State, class Color>
std::vector<Color> toneColors(const std::vector<State>& states, const Color& first, const Color& second,
                              const Color& third, const Color& fourth) {
    std::vector<Color> out;
    out.reserve(states.size());
    for (State state : states) {
        switch (static_cast<int>(state)) {
            case 0: out.push_back(first); break;
            case 1: out.push_back(second); break;
            case 2: out.push_back(third); break;
            default: out.push_back(fourth); break;
        }
    }
    return out;
}

}  // namespace vantry

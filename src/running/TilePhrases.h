#pragma once

#include <string>

namespace vantry {

// The plain words a tile uses for what an app does to the computer.

// An app's share of the installed memory, from half down to hardly any; the
// order is the bucket index 0 to 7.
enum class MemoryShare { half, third, quarter, fifth, sixth, eighth, tenth, hardlyAny };

// The bucket of app / total: from 0.42 half, 0.29 a third, 0.22 a quarter,
// 0.18 a fifth, 0.14 a sixth, 0.11 an eighth, 0.085 a tenth (each bound
// inclusive), else hardly any; a total of 0 or less, or not a number, is
// hardly any.
MemoryShare memoryShare(double appGB, double totalGB);
// "half of your memory" ... "hardly any memory".
std::string memorySharePhrase(MemoryShare share);

// "working hard" from 8 %, "working a little" from 2 %, else "hardly working".
std::string workingPhrase(double cpuPct);

// "Most of it" from 10, "A fair bit" from 5, "A little" from 2, "Hardly any"
// from 0.5, else "None at all".
std::string batteryAmountPhrase(double energyImpact);
// "of your battery".
const std::string& batteryShareSuffix();

// Whole seconds held: "<m> m" below an hour, else "<h> h <m> m" (never days);
// a negative or not-a-number value counts as 0, an infinite one as 0 too.
std::string awakeDurationText(double seconds);

}  // namespace vantry

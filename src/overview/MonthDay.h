#pragma once

namespace vantry {

// One day of the current month seen from the run since the last restart: a
// day before the run began, a day of the run before today, today, or a day
// still to come.
enum class MonthDay { beforeRun, inRun, today, ahead };

}  // namespace vantry

#pragma once

#include "live/ScreenMap.h"

#include <string>
#include <vector>

namespace vantry::live {

class LiveRun;

// Checks of what a person reads on screen, shared by the visits; each fails
// through the run's report with `where` in its sentence.
namespace reading {

// Every text the main window's widgets show or tell a screen reader.
std::vector<QString> mainWindowTexts(const ScreenMap& map);
// A text on any window that names another system (the words test's list).
void otherSystemWords(LiveRun& run, const std::string& where);
// A size of nothing ("0 MB", "0 GB") on the main window, for something there.
void sizesOfNothing(LiveRun& run, const std::string& where);
// A button of the main window cut off at its side (a page wider than its
// window): a page scrolls up and down, never sideways.
void buttonsCutAtTheSide(LiveRun& run, const std::string& where);
// The Keyboard settings: no desktop key or page key shown raw, and every
// second line of a stepper gives its figure with a unit ("about 375 ms").
void keyboardWords(LiveRun& run, const std::string& where);

}  // namespace reading

}  // namespace vantry::live

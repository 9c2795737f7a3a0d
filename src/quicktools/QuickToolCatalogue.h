#pragma once

#include "model/QuickToolID.h"

#include <string>

namespace vantry {

// What every quick tool shows besides its short title: the symbol of the
// tool when on, a long title that says what a press does and one sentence
// of explanation (English source texts; the views translate them).
namespace QuickToolCatalogue {

std::string symbol(QuickToolID tool);
std::string longTitle(QuickToolID tool);
std::string explanation(QuickToolID tool);

// The four switches stay on until turned off; the other tools act once.
bool isSwitch(QuickToolID tool);

// The symbol a face draws: the catalogue's when on, the outline form of a
// switch when off (one-off tools look the same either way).
std::string faceSymbol(QuickToolID tool, bool on);

}  // namespace QuickToolCatalogue

}  // namespace vantry

#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

class QVBoxLayout;

namespace vantry {

// The main window on each of its pages, with its first-clear card and its
// About sheet, the status item's menu and the presentation card, built on
// a model of their own with made-up readings.
std::vector<Screen> shellScreens();

// The presentation card, off and presenting, for the kit gallery.
void addPresentationCards(QVBoxLayout* body);

}  // namespace vantry

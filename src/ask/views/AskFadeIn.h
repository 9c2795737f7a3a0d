#pragma once

class QWidget;

namespace vantry {

// Brings a widget's new look in from transparent with the quick spring
// (response 0.3, damping 1), at once under Reduce Motion: the assistant's
// state changes (a turn's part, the reading line, the suggestion row).
void askFadeIn(QWidget* widget);

}  // namespace vantry

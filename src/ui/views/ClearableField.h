#pragma once

class QWidget;

namespace vantry {

// Shows Qt's clear button in a text field (a line edit, or a widget holding
// one, such as a shortcut field) and names it "Clear": Qt leaves the button
// without a name, so a screen reader has nothing to call it.
void showClearButton(QWidget* field);

}  // namespace vantry

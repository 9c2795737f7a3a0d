#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QAbstractButton;

namespace vantry {

class ModeStrip;
class ToggleSwitch;

// The small controls every settings tab places in its rows. None of them
// writes the state it shows: each hands the user's action to its caller,
// which changes the setting through the model and redraws the control.
namespace SettingsControls {

// A switch showing `isOn`; every flip calls `toggle` once (which flips the
// setting itself); the switch then shows what `isOn` reads. Its title is
// what assistive technology reads.
ToggleSwitch* settingsSwitch(const QString& title, std::function<bool()> isOn, std::function<void()> toggle);

// A bordered button tinted "teal" with the title as its text.
QAbstractButton* settingsButton(const QString& title, std::function<void()> action);

// "Granted" (disabled, tinted "green-accent", does nothing) or "Grant"
// ("teal"); its accessible value is "Granted" or "Not granted".
QAbstractButton* grantButton(bool granted, std::function<void()> action);

// A segmented choice of its options in order; a pick calls `choose` with
// the option's position (also for the one selected); the caller sets the
// new selection on the strip.
ModeStrip* segmentedPicker(const QString& title, const QStringList& labels, int selected,
                           std::function<void(int)> choose);

}  // namespace SettingsControls

}  // namespace vantry

#pragma once

#include <QWidget>

namespace vantry {

class ModeStrip;
class ScanEffectPicker;
class VantryModel;

// The Appearance tab: one group with the theme (System, Light, Dark) and
// the scan effect with its previews. The card style has no choice here: its
// glass needs a system that draws it, and this one draws every card flat
// (the stored style is kept as it is). Each choice goes to the model's
// setter, which stores it at once; the controls follow the settings state,
// whoever changes it.
class AppearanceSettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit AppearanceSettingsTab(VantryModel& model, QWidget* parent = nullptr);

    ModeStrip* themePicker() const { return theme_; }
    ScanEffectPicker* scanEffectPicker() const { return scanEffect_; }

private:
    void refresh();

    VantryModel& model_;
    ModeStrip* theme_;
    ScanEffectPicker* scanEffect_;
};

}  // namespace vantry

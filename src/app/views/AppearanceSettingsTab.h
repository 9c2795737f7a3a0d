#pragma once

#include <QWidget>

namespace vantry {

class ModeStrip;
class ScanEffectPicker;
class VantryModel;

// The Appearance tab: one group with the theme (System, Light, Dark), the
// card style (Flat, Liquid Glass) and the scan effect with its previews.
// Each choice goes to the model's setter, which stores it at once; the
// controls follow the settings state, whoever changes it.
class AppearanceSettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit AppearanceSettingsTab(VantryModel& model, QWidget* parent = nullptr);

    ModeStrip* themePicker() const { return theme_; }
    ModeStrip* cardStylePicker() const { return cardStyle_; }
    ScanEffectPicker* scanEffectPicker() const { return scanEffect_; }

private:
    void refresh();

    VantryModel& model_;
    ModeStrip* theme_;
    ModeStrip* cardStyle_;
    ScanEffectPicker* scanEffect_;
};

}  // namespace vantry

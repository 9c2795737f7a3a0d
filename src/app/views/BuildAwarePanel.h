#pragma once

#include "model/BuildPhase.h"
#include "ui/DesignTokens.h"

#include <QString>
#include <QWidget>

namespace vantry {

class AutopilotState;
class KitText;
class SymbolGlyph;
class ToggleSwitch;
class VantryButton;
class VantryModel;

// The look of one phase of the build watch.
struct BuildPhaseStyle {
    ColorToken bg;
    ColorToken border;
    const char* symbol;
    ColorToken tint;      // the badge symbol
    ColorToken titleInk;  // the title: the tint, or its text-grade shade
    QString title;
    QString text;
    static BuildPhaseStyle of(BuildPhase phase);
};

// The whole "Build-aware cleaning" window: what it does, the watch's phase
// as a card, "See an example build" (or "Reset" while an example or a build
// shows), and the switch that pauses cleaning during builds, stored under
// "vantry.pauseBuilds". It follows the autopilot state; the example goes
// through the diagnosis service of the environment's `services` (without
// them the button does nothing), and closing the panel resets the example.
class BuildAwarePanel : public QWidget {
    Q_OBJECT
public:
    explicit BuildAwarePanel(VantryModel& model, QWidget* parent = nullptr);

    void pressExample();
    void refresh();

    KitText* phaseTitle() const { return title_; }
    KitText* phaseText() const { return text_; }
    VantryButton* exampleButton() const { return example_; }
    ToggleSwitch* pauseSwitch() const { return switch_; }

protected:
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class PhaseCard;

    VantryModel& model_;
    AutopilotState& autopilot_;
    PhaseCard* card_;
    SymbolGlyph* badge_;
    KitText* title_;
    KitText* text_;
    VantryButton* example_;
    KitText* exampleLabel_;
    ToggleSwitch* switch_;
};

}  // namespace vantry

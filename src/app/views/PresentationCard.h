#pragma once

#include "model/PresentationConfig.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>

class QLineEdit;

namespace vantry {

class CardSurface;
class KitText;
class ToggleSwitch;
class VantryModel;

// The card of presentation mode: one switch that turns it on or off
// (through the quick tools service from the environment; it only shows
// `presentationActive`, which the service sets), the four things it does,
// each on its own switch (written into the quick tools state and saved by
// the model at once; a step this computer cannot do is left off, and its
// row says why), and, while Do Not Disturb is one of them, the name of
// the user's Focus shortcut, stored as typed on every edit under
// "vantry.pres.focusShortcut". 300 wide on a card of radius 26 tinted black
// at 28 %, with the floating shadow below. Nothing in it closes it: the
// host keeps `dismiss` for itself.
class PresentationCard : public QWidget {
    Q_OBJECT
public:
    enum class Option { hideDesktopIcons, doNotDisturb, muteMic, clearClipboard };

    PresentationCard(VantryModel& model, std::function<void()> dismiss, QWidget* parent = nullptr);

    ToggleSwitch* presentationSwitch() const { return presentation_; }
    ToggleSwitch* optionSwitch(Option option) const { return options_[static_cast<std::size_t>(option)]; }
    // The row of a step and, when it cannot happen here, the line that says why.
    QWidget* optionRow(Option option) const { return rows_[static_cast<std::size_t>(option)]; }
    KitText* optionReason(Option option) const { return reasons_[static_cast<std::size_t>(option)]; }
    // Why a step cannot happen here (the microphone without pactl or a
    // sound server); nothing when it can.
    std::optional<std::string> unavailableReason(Option option) const;
    QWidget* focusSection() const { return focusSection_; }
    QLineEdit* shortcutField() const { return shortcut_; }
    // The colour of the "tv" symbol now: green while presenting.
    bool symbolIsGreen() const;
    const std::function<void()>& dismiss() const { return dismiss_; }

    static constexpr int kWidth = 300;
    static constexpr double kCornerRadius = 26;
    static constexpr const char* kFocusShortcutKey = "vantry.pres.focusShortcut";

    static bool& field(PresentationConfig& config, Option option);

    // As tall as its wrapped lines need at its fixed width.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void setOption(Option option, bool on);
    int shadowReach() const;

    VantryModel& model_;
    std::function<void()> dismiss_;
    CardSurface* card_;
    QWidget* symbol_;
    ToggleSwitch* presentation_;
    std::array<ToggleSwitch*, 4> options_{};
    std::array<QWidget*, 4> rows_{};
    std::array<KitText*, 4> reasons_{};
    QWidget* focusSection_;
    QLineEdit* shortcut_;
};

}  // namespace vantry

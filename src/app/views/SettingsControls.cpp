/*
 * Builds the ready-made switch, button, grant button and segmented picker that settings rows use,
 * as thin wrappers over the kit widgets. Each factory wires the caller's functions to a new widget
 * and hands it back without a parent, so the caller has to place it in a layout or give it an
 * owner.
 */
#include "app/views/SettingsControls.h"

#include "ui/views/ToggleSwitch.h"
#include "ui/views/ModeStrip.h"
#include "ui/views/TintPillButton.h"

namespace vantry::SettingsControls {

namespace {

// Shared by the plain settings button and the grant button, so that both keep the same font and
// border.
TintPillButton::Look borderedLook() {
    return TintPillButton::Look{styleFont(TextStyle::body, FontWeight::medium), 12, 5, 0.12, 0.45};
}

// A tinted button whose accessible value says whether it is granted.
class GrantButton final : public TintPillButton {
public:
    // The granted state is fixed at construction: text, tint, enabled state and description all
    // come from this one argument, so a changed grant needs a new button.
    GrantButton(bool granted, std::function<void()> action)
        : TintPillButton(granted ? tr("Granted") : tr("Grant"), std::nullopt,
                         granted ? Color(tokens::greenAccent) : Color(tokens::teal), borderedLook()),
          granted_(granted) {
        setEnabled(!granted);
        setAccessibleDescription(granted ? tr("Granted") : tr("Not granted"));
        connect(this, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
            if (!granted_ && action) action();
        });
    }

private:
    bool granted_;
};

}  // namespace

ToggleSwitch* settingsSwitch(const QString& title, std::function<bool()> isOn, std::function<void()> toggle) {
    // The value the switch asks for is dropped, because the caller's function flips the setting
    // itself; what is shown comes from reading isOn.
    auto* control = new ToggleSwitch(Binding<bool>{std::move(isOn), [toggle = std::move(toggle)](bool) {
                                                       if (toggle) toggle();
                                                   }});
    control->setAccessibleName(title);
    return control;
}

QAbstractButton* settingsButton(const QString& title, std::function<void()> action) {
    auto* button = new TintPillButton(title, std::nullopt, tokens::teal, borderedLook());
    button->setCursor(Qt::PointingHandCursor);
    QObject::connect(button, &QAbstractButton::clicked, button, [action = std::move(action)] {
        if (action) action();
    });
    return button;
}

QAbstractButton* grantButton(bool granted, std::function<void()> action) { return new GrantButton(granted, std::move(action)); }

ModeStrip* segmentedPicker(const QString& title, const QStringList& labels, int selected,
                           std::function<void(int)> choose) {
    return new ModeStrip(title, labels, selected, false, std::move(choose));
}

}  // namespace vantry::SettingsControls

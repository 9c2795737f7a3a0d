#pragma once

#include "checkup/CheckupPageWording.h"
#include "checkup/CheckupVerdict.h"
#include "model/DesktopSection.h"
#include "platform/Log.h"
#include "ui/Color.h"
#include "ui/views/PrimaryPillStyle.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vantry {

// What a checkup verb reaches outside the Checkup views; the page's creator
// fills it from the central model.
struct CheckupActionsContext {
    // Whether the Network page is switched on now.
    std::function<bool()> networkEnabled;
    // Moves the main window to a page, recording the one left.
    std::function<void(DesktopSection)> navigate;
    // Restarts the computer (the app's own restart, which says itself when
    // it fails). Empty: this app cannot restart here, and no restart is offered.
    std::function<void()> restart;
    // Whether the desktop has a panel for the pane, and opening it; the
    // shared settings-pane opener when empty.
    std::function<bool(SettingsPane)> canOpenPane;
    std::function<void(SettingsPane)> openPane;
};

// Turns a finding's verb into what the user can press: its label, a
// sentence on what pressing does, and the effect. Only a restart, a move to
// another page and opening a settings pane do anything from here; a
// settings verb is offered only where this desktop has the pane's panel.
// Logs under "checkup". Main thread.
class CheckupActions {
public:
    explicit CheckupActions(CheckupActionsContext context = {});

    std::optional<QString> label(const ActionVerb& verb) const;
    std::optional<QString> outcome(const ActionVerb& verb) const;
    void perform(const ActionVerb& verb) const;

    CheckupVerbContext verbContext() const;
    const CheckupActionsContext& context() const { return context_; }

private:
    CheckupActionsContext context_;
    Log log_{"checkup"};
};

// The button a finding carries for its verb, made only when the verb has a
// label: a restart is a hold-to-confirm pill that names its gesture, any
// other verb a primary pill that acts at once; `tint` under white text.
QWidget* makeCheckupActionButton(const QString& label, const ActionVerb& verb, const CheckupActions& actions,
                                 const Color& tint, PrimaryPillStyle::Size size);

}  // namespace vantry

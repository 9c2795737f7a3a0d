#pragma once

#include "model/PermissionID.h"
#include "app/views/PermissionBanner.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <optional>

namespace vantry {

class ActionButton;
class KitText;
class PillButton;
class VantryModel;

// Asks for one permission where a feature needs it: the permission banner
// filled from the catalog and the permissions state. While the permission
// waits for the app to start again: "Relaunch Vantry to finish" and
// "Relaunch Vantry". Otherwise: "Vantry needs <permission>" (or the host's
// title) over the host's message, else why it is needed (for automation the
// system refused, naming the app), the catalog's action for the recorded
// status, and "Recheck", which reads the status again and, while it is still
// not granted, shows how to switch it on ("Still off"; never a relaunch
// offer for a permission that needs none). Asking, relaunching and reading
// go to the permissions service from the environment (nothing happens
// without it; a recheck still calls the host's step and judges the status
// recorded). Where the ask could only open settings this desktop does not
// have, the primary button is hidden and Recheck stays. Redraws when the
// permissions state changes.
class PermissionRequestBanner : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    using Tone = PermissionBanner::Tone;
    using Layout = PermissionBanner::Layout;

    struct Texts {
        std::optional<QString> title;
        std::optional<QString> message;
        // Shown under the message as written, in a fixed-width face, selectable.
        std::optional<QString> command;
    };

    PermissionRequestBanner(VantryModel& model, PermissionID id, Texts texts, Tone tone, Layout layout,
                            std::function<void()> onRecheck = {}, QWidget* parent = nullptr);

    bool stillDenied() const { return stillDenied_; }
    bool pendingRelaunch() const;
    QString title() const;
    QString message() const;
    QString primaryLabel() const;
    PillButton* primaryButton() const { return banner_->primaryButton(); }
    // Nothing while the permission waits for a relaunch.
    ActionButton* recheckButton() const;
    KitText* footnote() const { return banner_->footnoteText(); }
    QLabel* command() const { return texts_.command ? banner_->commandText() : nullptr; }
    PermissionBanner* banner() const { return banner_; }

    // Read as one element: title, ". ", message.
    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return title() + QStringLiteral(". ") + message(); }
    bool exposesChildren() const override { return true; }

    // Asks for the permission (the primary button's action while no relaunch waits).
    virtual void ask();
    // The secondary button's step; true when the recorded status is granted.
    bool recheck();

protected:
    void showEvent(QShowEvent* event) override;

private:
    PermissionBanner::Content content();
    void refresh();

    VantryModel& model_;
    PermissionID id_;
    Texts texts_;
    std::function<void()> onRecheck_;
    bool stillDenied_ = false;
    PermissionBanner* banner_;
};

}  // namespace vantry

#pragma once

#include "model/PermissionID.h"
#include "ui/views/AccessibleControl.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <optional>

namespace vantry {

class ActionButton;
class KitText;
class TintPillButton;
class VantryModel;

// Asks for one permission where a feature needs it: a card with the
// permission's symbol, a title and a message (the host's, else the
// catalog's), optionally a command that does the same in a terminal, a
// primary button that asks for it (the catalog's label for its recorded
// status) and "Recheck", which reads the status again and, while it is
// still not granted, shows how to switch it on. It reads the permissions state and redraws when it changes; asking
// and reading go to the permissions service from the environment (nothing
// happens without it; a recheck still calls the host's step and judges the
// status recorded). Where the ask could only open settings this desktop does
// not have, the primary button is hidden. Read as one element: title, ". ",
// message.
class PermissionRequestBanner : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    enum class Tone { warning, neutral, invitation };
    enum class Layout { stacked, inline_ };

    struct Texts {
        std::optional<QString> title;
        std::optional<QString> message;
        // Shown under the message as written, in a fixed-width face, selectable.
        std::optional<QString> command;
    };

    PermissionRequestBanner(VantryModel& model, PermissionID id, Texts texts, Tone tone, Layout layout,
                            std::function<void()> onRecheck = {}, QWidget* parent = nullptr);

    bool stillDenied() const { return stillDenied_; }
    QString title() const;
    QString message() const;
    QString primaryLabel() const;
    TintPillButton* primaryButton() const { return primary_; }
    ActionButton* recheckButton() const { return recheck_; }
    KitText* footnote() const { return footnote_; }
    QLabel* command() const { return command_; }

    // Asks for the permission (the primary button's action).
    virtual void ask();
    // The secondary button's step; true when the recorded status is granted.
    bool recheck();

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return title() + QStringLiteral(". ") + message(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    // The primary button shows unless asking could only open settings this
    // desktop does not have.
    void updatePrimaryVisibility();

    VantryModel& model_;
    PermissionID id_;
    Texts texts_;
    Tone tone_;
    Layout layout_;
    std::function<void()> onRecheck_;
    bool stillDenied_ = false;
    KitText* title_;
    KitText* message_;
    TintPillButton* primary_;
    ActionButton* recheck_;
    KitText* footnote_;
    QLabel* command_ = nullptr;
};

}  // namespace vantry

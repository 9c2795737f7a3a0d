#pragma once

#include "model/PermissionID.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace vantry {

class ConfirmationDialog;
class SettingsRow;
class SymbolGlyph;
class VantryModel;

// "Remove" (tinted "red-text"), which first asks "Remove the privileged
// helper?" over `host`; confirmed, the fan service removes the helper and
// says how that went.
class RemoveHelperButton : public QWidget {
    Q_OBJECT
public:
    explicit RemoveHelperButton(QWidget* host, QWidget* parent = nullptr);

    QAbstractButton* button() const { return button_; }
    ConfirmationDialog* confirmation() const;

private:
    void confirmed();

    QPointer<QWidget> host_;
    QAbstractButton* button_;
    QPointer<ConfirmationDialog> confirmation_;
};

// Where the privileged helper stands and the one next step that fits,
// from its recorded permission: installed and approved (Remove), installed
// but switched off (Turn On), or not installed (Enable); the last two ask
// for it through the permission coordinator. Then what it may run, with a
// glyph that is green only while approved.
class HelperSettingsGroup : public QWidget {
    Q_OBJECT
public:
    HelperSettingsGroup(VantryModel& model, QWidget* host, QWidget* parent = nullptr);

    SettingsRow* statusRow() const { return status_; }
    bool approved() const { return shown_ == PermissionStatus::granted; }

private:
    void refresh();

    VantryModel& model_;
    QPointer<QWidget> host_;
    SettingsRow* status_;
    SymbolGlyph* allowList_;
    std::optional<PermissionStatus> shown_;
};

}  // namespace vantry

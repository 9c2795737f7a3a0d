#pragma once

#include "model/PermissionID.h"

#include <QString>
#include <QWidget>

#include <map>

namespace vantry {

class HelperSettingsGroup;
class SettingsRow;
class VantryModel;
struct PermissionDescriptor;

// The Privacy tab: an introduction, one row per permission this computer
// has (Full Disk Access, App Management, Notifications; Automation and
// Input Monitoring do not exist here), each saying whether it is granted
// and why the app wants it with the one action that fits, then the
// privileged helper's group. Rows follow the permissions state.
class PrivacySettingsTab : public QWidget {
    Q_OBJECT
public:
    PrivacySettingsTab(VantryModel& model, QWidget* host, QWidget* parent = nullptr);

    // The permissions listed, in order.
    static const std::vector<PermissionID>& listed();
    // Why a permission's ask has nothing to open on this desktop, when so:
    // notifications are refused only when no notification service answers
    // on the session bus, and asking again cannot start one. The row then
    // says so in place of its button.
    static std::optional<QString> targetAbsent(PermissionID id, PermissionStatus status);
    SettingsRow* row(PermissionID id) const;
    HelperSettingsGroup* helperGroup() const { return helper_; }

    // A row's subtitle: the lead-in for its state, then why the app wants it.
    static QString statusLine(const PermissionDescriptor& descriptor, PermissionStatus status, bool pendingRelaunch,
                              const std::optional<std::string>& automationTarget);

private:
    void refresh();
    QWidget* accessory(PermissionID id, PermissionStatus status, bool pendingRelaunch);

    VantryModel& model_;
    std::map<PermissionID, SettingsRow*> rows_;
    HelperSettingsGroup* helper_;
};

}  // namespace vantry

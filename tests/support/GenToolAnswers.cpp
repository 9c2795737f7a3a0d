// The tools' own words for how a run ended, as each prints them (apt's and
// dpkg's sources, systemctl's, polkit's pkexec.c and its text agent), and
// what each says came of the run.
#include "support/GenToolEndings.h"

namespace vantry::test {

const std::vector<ToolAnswer>& toolAnswers() {
    using V = ToolVoice;
    using M = Meaning;
    static const std::vector<ToolAnswer> answers = {
        // Errors and warnings printed by a run that went through.
        {"GTK module missing, then done", V::anyTool, false, 0, M::done,
         "Gtk-Message: 10:21:34.123: Failed to load module \"canberra-gtk-module\"\n"},
        {"Fontconfig warning, then done", V::anyTool, false, 0, M::done,
         "Fontconfig warning: ignoring UTF-8: not a valid region tag\n"},
        {"apt-get waited for the lock, then ran", V::packages, false, 0, M::done,
         "Waiting for cache lock: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 "
         "(apt-get)... 5s\n"},
        {"dpkg could not read root's settings, then ran", V::packages, false, 0, M::done,
         "dpkg: warning: failed to open configuration file '/root/.dpkg.cfg' for reading: Permission denied\n"},
        {"dpkg left a folder that was not empty", V::packages, false, 0, M::done,
         "dpkg: warning: while removing tfive, directory '/usr/share/tfive' not empty so not removed\n"},
        {"apt-get could not fetch an index, then ran", V::packages, false, 0, M::done,
         "W: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease  Temporary failure resolving "
         "'deb.debian.org'\nW: Some index files failed to download. They have been ignored, or old ones used "
         "instead.\n"},
        {"systemctl made the link", V::units, false, 0, M::done,
         "Created symlink /etc/systemd/system/multi-user.target.wants/tfive.service \u2192 "
         "/etc/systemd/system/tfive.service.\n"},
        {"systemctl removed the link", V::units, false, 0, M::done,
         "Removed \"/etc/systemd/system/multi-user.target.wants/tfive.service\".\n"},
        {"systemctl found no install section", V::units, false, 0, M::done,
         "The unit files have no installation config (WantedBy=, RequiredBy=, Also=,\nAlias= settings in the "
         "[Install] section, and DefaultInstance= for template\nunits). This means they are not meant to be enabled "
         "or disabled using systemctl.\n"},
        // The package tools failing in their own words.
        {"dpkg's sub-process failed", V::packages, false, 100, M::failed,
         "E: Sub-process /usr/bin/dpkg returned an error code (1)\n"},
        {"apt-get knows no such package", V::packages, false, 100, M::failed, "E: Unable to locate package tfive\n"},
        {"dpkg was interrupted", V::packages, false, 100, M::failed,
         "E: dpkg was interrupted, you must manually run 'dpkg --configure -a' to correct the problem.\n"},
        // systemctl and the buses it talks over.
        {"systemctl: no session bus named", V::units, false, 1, M::managerAbsent,
         "Failed to connect to bus: $DBUS_SESSION_BUS_ADDRESS and $XDG_RUNTIME_DIR not defined (consider using "
         "--machine=<user>@.host --user to connect to bus of other user)\n"},
        {"systemctl: no session bus socket", V::units, false, 1, M::managerAbsent,
         "Failed to connect to bus: No such file or directory\n"},
        {"systemctl: no medium", V::units, false, 1, M::managerAbsent, "Failed to connect to bus: No medium found\n"},
        {"systemctl: not booted with systemd", V::units, false, 1, M::managerAbsent,
         "System has not been booted with systemd as init system (PID 1). Can't operate.\nFailed to connect to bus: "
         "Host is down\n"},
        {"systemctl: the unit's start failed", V::units, false, 1, M::failed,
         "Job for tfive.service failed because the control process exited with error code.\nSee \"systemctl status "
         "tfive.service\" and \"journalctl -xeu tfive.service\" for details.\n"},
        {"systemctl: no unit file to enable", V::units, false, 1, M::unitMissing,
         "Failed to enable unit: Unit file tfive.service does not exist.\n"},
        {"systemctl: no unit file to disable", V::units, false, 1, M::unitMissing,
         "Failed to disable unit: Unit file tfive.service does not exist.\n"},
        {"systemctl: no unit to start", V::units, false, 5, M::unitMissing,
         "Failed to start tfive.service: Unit tfive.service not found.\n"},
        {"systemctl: polkit cannot ask", V::units, false, 1, M::noWayToAsk,
         "Failed to enable unit: Interactive authentication required.\n"},
        {"systemctl: polkit said no", V::units, false, 1, M::notPermitted, "Failed to disable unit: Access denied\n"},
        {"systemctl: polkit's password refused", V::units, false, 1, M::notPermitted,
         "==== AUTHENTICATING FOR org.freedesktop.systemd1.manage-unit-files ====\nAuthentication is required to "
         "manage system service or unit files.\nAuthenticating as: Ada\nPassword: \npolkit-agent-helper-1: "
         "pam_authenticate failed: Authentication failure\n==== AUTHENTICATION FAILED ====\nFailed to enable unit: "
         "Access denied\n"},
        // pkexec's own answers, before anything runs behind it.
        {"pkexec: dismissed", V::anyTool, true, 126, M::dismissed,
         "Error executing command as another user: Request dismissed\n"},
        {"pkexec: not authorized", V::anyTool, true, 127, M::notPermitted,
         "Error executing command as another user: Not authorized\n\nThis incident has been reported.\n"},
        {"pkexec: no agent", V::anyTool, true, 127, M::noWayToAsk,
         "Error executing command as another user: No authentication agent found.\n"},
        {"pkexec: no authority", V::anyTool, true, 127, M::noWayToAsk,
         "Error getting authority: Error initializing authority: Could not connect: No such file or directory\n"},
        {"pkexec: no terminal for its text agent", V::anyTool, true, 127, M::noWayToAsk,
         "Error creating textual authentication agent: Error opening current controlling terminal for the process "
         "(`/dev/tty'): No such device or address\n"},
        {"pkexec: no polkit daemon", V::anyTool, true, 127, M::noWayToAsk,
         "Error checking for authorization org.freedesktop.policykit.exec: "
         "GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: The name org.freedesktop.PolicyKit1 was not provided "
         "by any .service files\n"},
        {"pkexec: the program is not there", V::anyTool, true, 127, M::programMissing,
         "Error accessing /usr/lib/tfive/tfive-helper: No such file or directory\n"},
    };
    return answers;
}

}  // namespace vantry::test

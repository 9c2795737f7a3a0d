#pragma once

#include "platform/StartupItem.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The systemd unit files that stand for launch agents and daemons on Linux:
// the units the user put in ~/.config/systemd/user and the administrator in
// /etc/systemd/system. Units shipped by the system (under /usr/lib or /lib)
// are the system's own and never listed.
namespace SystemdUnitFiles {

// The unit files that lie directly in `folder`, by name, as startup items
// of `kind`, each enabled until systemctl says otherwise: `id` and `path`
// the file, `label` the unit name ("backup.timer"), `program` the first word
// of the [Service] section's ExecStart= without its prefix characters. A
// unit masked here (an empty file or a link to /dev/null) is listed off, its
// state "masked", with no program. Left out: folders (the .wants/ and .d/
// ones), names that are no unit, links into /usr/lib or /lib (reached
// through the system root) and links to another unit of the same folder
// (aliases). An unreadable folder gives nothing.
std::vector<StartupItem> list(const std::string& folder, StartupItem::Kind kind);

// The folders directly in a unit folder whose links enable units: its
// .wants/, .requires/ and .upholds/ folders (where `systemctl enable` puts
// its links), sorted. A missing or unreadable folder holds none.
std::vector<std::string> linkFolders(const std::string& unitFolder);

// Whether a unit file is the system's own: it lies, or resolves, under
// /usr/lib or /lib (reached through the system root).
bool isShippedBySystem(const std::string& path);

// Whether a state printed by `systemctl is-enabled` means the unit starts:
// "enabled", "enabled-runtime", "static", "alias", "indirect", "generated"
// and "transient" do (systemctl exits 0 for them); every other word does not.
bool startsInState(std::string_view state);

// Whether the unit file at `path` starts by itself as its own folder shows
// it, for when the service manager does not answer: enabled when a link to
// it lies in a .wants/, .requires/ or .upholds/ folder beside it (for a
// template, a link to one of its instances); static, and so started when
// something pulls it in, when it has no [Install] section; otherwise not
// enabled. An unreadable file starts nothing.
bool startsByItsLinks(const std::string& path);

// The state its files give a unit, in `systemctl is-enabled`'s words:
// "masked" (an empty file or a link to /dev/null), "enabled" and "static"
// as startsByItsLinks tells them, else "disabled".
std::string stateByItsFiles(const std::string& path);

// Whether a state keeps the unit as it is whatever it is switched to:
// masked, static, generated, indirect or linked (and their -runtime forms),
// which `systemctl enable` and `disable` do not change.
bool isFixedState(std::string_view state);

}  // namespace SystemdUnitFiles

}  // namespace vantry

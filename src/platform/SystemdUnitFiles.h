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
// of the [Service] section's ExecStart= without its prefix characters.
// Left out: folders (the .wants/ and .d/ ones), names that are no unit, units
// masked (an empty file or a link to /dev/null), links into /usr/lib or /lib
// (reached through the system root) and links to another unit of the same
// folder (aliases). An unreadable folder gives nothing.
std::vector<StartupItem> list(const std::string& folder, StartupItem::Kind kind);

// Whether a unit file is the system's own: it lies, or resolves, under
// /usr/lib or /lib (reached through the system root).
bool isShippedBySystem(const std::string& path);

// Whether the unit at `path` is enabled as its own folder records it, for
// when no service manager answers: a link to it by its name in one of the
// folder's .wants/, .requires/ or .upholds/ folders.
bool enabledByLinks(const std::string& path);

// Whether a state printed by `systemctl is-enabled` means the unit starts:
// "enabled", "enabled-runtime", "static", "alias", "indirect", "generated"
// and "transient" do (systemctl exits 0 for them); every other word does not.
bool startsInState(std::string_view state);

}  // namespace SystemdUnitFiles

}  // namespace vantry

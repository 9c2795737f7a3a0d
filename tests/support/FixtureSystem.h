#pragma once

#include <string>

// A machine's system places as a fixture holds them, for HostCover to put
// over the machine's (<root><place>, e.g. <root>/var/lib/dpkg).
namespace vantry::test {

// A Debian 12 with nothing installed: its os-release and host name, a dpkg
// database of its own that dpkg and dpkg-query take (no package in it),
// apt's folders with no list, and flatpak's system installation with no app.
void writePlainSystem(const std::string& root);

// The odd machine a test must pass on as well: the plain one, and desktop
// entries with a 120-character name and with an icon that does not exist
// (owned by a package whose version has an epoch and a long revision), an
// autostart entry and a unit named as long, thousands of installed packages
// with their file lists, an apt list, and homes of users named ann and ada
// with caches and settings in them.
void writeOddSystem(const std::string& root);

// How many packages the odd machine's dpkg database holds.
inline constexpr int kOddPackages = 3000;

// The odd entries' name: 120 characters, no space to wrap at.
std::string oddLongName();

}  // namespace vantry::test

#pragma once

#include <string_view>

namespace vantry {

// Every program the app and its helper may run or look for, by the name it
// is run by, with the Debian package that brings it. None is a program only
// another system ships: a feature that could run nothing else is left out
// here. tools/programs/check_programs.py reads src/ for the programs it runs
// and fails on one this table does not list, and on an entry that names no
// Debian package or another system's tool in place of one.
struct KnownProgram {
    std::string_view name;
    std::string_view package;
};

inline constexpr KnownProgram kKnownPrograms[] = {
    // Packages and the administrator prompt
    {"apt", "apt"},
    {"apt-cache", "apt"},
    {"apt-config", "apt"},
    {"apt-get", "apt"},
    {"apt-mark", "apt"},
    {"dpkg", "dpkg"},
    {"dpkg-query", "dpkg"},
    {"flatpak", "flatpak"},
    {"snap", "snapd"},
    {"pkexec", "pkexec"},
    // apt-get in the C locale, whose figures are read
    {"env", "coreutils"},
    // The service manager and its journal
    {"systemctl", "systemd"},
    {"journalctl", "systemd"},
    {"coredumpctl", "systemd-coredump"},
    {"resolvectl", "systemd-resolved"},
    {"nscd", "nscd"},
    // Desktop settings, sound, disks, networks
    {"gsettings", "libglib2.0-bin"},
    {"gdbus", "libglib2.0-bin"},
    {"dconf", "dconf-cli"},
    {"kreadconfig5", "libkf5config-bin"},
    {"kwriteconfig5", "libkf5config-bin"},
    {"kcmshell5", "kde-cli-tools"},
    {"pactl", "pulseaudio-utils"},
    {"udisksctl", "udisks2"},
    {"iw", "iw"},
    {"update-desktop-database", "desktop-file-utils"},
    {"xdg-email", "xdg-utils"},
    // What Qt hands an address to open (QDesktopServices), KDE's where xdg-open is missing
    {"xdg-open", "xdg-utils"},
    {"kfmclient", "konqueror"},
    {"update-mime-database", "shared-mime-info"},
    // The desktop's search indexers
    {"localsearch", "localsearch"},
    {"localsearch-3", "localsearch"},
    {"tracker3", "tracker"},
    {"tracker-miner-fs-3", "tracker-miner-fs"},
    {"balooctl", "baloo-kf5"},
    {"balooctl6", "baloo6"},
    {"baloo_file", "baloo-kf5"},
    // What the helper reads as root for the checkup
    {"nft", "nftables"},
    {"smartctl", "smartmontools"},
    {"btrfs", "btrfs-progs"},
    {"lvs", "lvm2"},
    {"lsof", "lsof"},
    // Shells and the usual tools
    {"sh", "dash"},
    {"ps", "procps"},
    {"find", "findutils"},
    {"crontab", "cron"},
    {"git", "git"},
    {"node", "nodejs"},
    {"npm", "npm"},
    {"python3", "python3"},
    {"pip3", "python3-pip"},
    {"docker", "docker.io"},
    {"podman", "podman"},
    // Installed outside Debian's packages by their own installers
    {"brew", "none: Homebrew installs itself"},
    {"uv", "none: uv installs itself"},
    // This app and its helper
    {"vantry", "vantry"},
    {"com.vantry.bellows", "vantry"},
};

}  // namespace vantry

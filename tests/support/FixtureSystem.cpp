#include "support/FixtureSystem.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace vantry::test {

namespace {

void write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write the fixture's " + path);
}

struct OddPackage {
    std::string name;
    std::string version;
    std::string status = "install ok installed";
    std::vector<std::string> files;
};

// The versions a Debian machine really shows: epochs, "+dfsg", security
// revisions, backports, and revisions longer than any column.
std::string oddVersion(int index) {
    static const std::vector<std::string> versions{
        "8:6.9.11.60+dfsg-1.6+deb12u17",
        "1:2.38.1-5+deb12u3",
        "2:9.0.1378-2+deb12u2.really.a.long.revision.that.keeps.going.20240101.1~bpo11+1",
        "0.9.8~git20230917.4d1c3a2+ds-1~bpo12+1",
        "3.2.57-2",
        "1:1.2.13.dfsg-1",
        "252.36-1~deb12u1",
    };
    return versions[static_cast<std::size_t>(index) % versions.size()];
}

std::string entry(const std::string& name, const std::string& icon) {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=/usr/bin/true\nIcon=" + icon + "\n";
}

void writeDatabase(const std::string& root, const std::vector<OddPackage>& packages) {
    const std::string database = root + "/var/lib/dpkg";
    for (const char* folder : {"/info", "/updates", "/triggers", "/alternatives"})
        std::filesystem::create_directories(database + folder);
    std::ostringstream status;
    for (const OddPackage& package : packages) {
        status << "Package: " << package.name << "\nStatus: " << package.status
               << "\nPriority: optional\nSection: misc\nInstalled-Size: 148\n"
                  "Maintainer: Debian Fixture Maintainers <fixture@example.invalid>\nArchitecture: all\n"
                  "Version: "
               << package.version << "\nDescription: a package of the odd machine\n\n";
        if (package.files.empty()) continue;
        std::string list = "/.\n";
        for (const std::string& file : package.files) list += file + "\n";
        write(database + "/info/" + package.name + ".list", list);
    }
    write(database + "/status", status.str());
    write(database + "/available", "");
    write(database + "/triggers/File", "");
    write(database + "/triggers/Unincorp", "");
}

}  // namespace

std::string oddLongName() {
    const std::string word = "Jahresabschlussbesprechungsprotokollentwurfsfassung";
    std::string name = word + word + word;
    name.resize(120);
    return name;
}

void writePlainSystem(const std::string& root) {
    const std::string release =
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
        "VERSION=\"12 (bookworm)\"\nVERSION_CODENAME=bookworm\nID=debian\nHOME_URL=\"https://www.debian.org/\"\n";
    write(root + "/etc/os-release", release);
    write(root + "/usr/lib/os-release", release);
    write(root + "/etc/hostname", "vantry-fixture-host\n");
    writeDatabase(root, {});
    for (const char* folder : {"/var/lib/apt/lists/partial", "/var/lib/apt/periodic", "/var/cache/apt/archives/partial",
                               "/usr/share/applications", "/etc/xdg/autostart", "/etc/systemd/system", "/home", "/root"})
        std::filesystem::create_directories(root + folder);
    // flatpak's system installation as its package leaves it, with no app:
    // where this machine has flatpak, the one on its PATH answers an empty
    // list from it, as it does on a fresh desktop, rather than failing on a
    // folder with no repository.
    write(root + "/var/lib/flatpak/repo/config", "[core]\nrepo_version=1\nmode=bare-user-only\n");
    for (const char* folder : {"objects", "tmp/cache", "refs/heads", "refs/mirrors", "refs/remotes", "state", "extensions"})
        std::filesystem::create_directories(root + "/var/lib/flatpak/repo/" + folder);
}

void writeOddSystem(const std::string& root) {
    writePlainSystem(root);
    const std::string applications = "/usr/share/applications/";
    const std::string longEntry = applications + "org.example.OddLongName.desktop";
    const std::string iconEntry = applications + "org.example.OddMissingIcon.desktop";
    write(root + longEntry, entry(oddLongName(), "org.example.OddLongName"));
    write(root + iconEntry, entry("Odd Missing Icon", "/usr/share/icons/vantry-fixture-absent/odd.png"));
    write(root + "/usr/local/share/applications/org.example.OddLocal.desktop", entry(oddLongName() + " Local", "odd"));
    write(root + "/etc/xdg/autostart/org.example.OddAutostart.desktop",
          entry(oddLongName(), "odd") + "X-GNOME-Autostart-enabled=true\n");
    write(root + "/etc/systemd/system/odd-fixture-" + std::string(90, 'u') + ".service",
          "[Unit]\nDescription=" + oddLongName() + "\n\n[Service]\nExecStart=/usr/bin/true\n");
    write(root + "/var/lib/flatpak/exports/share/applications/org.example.OddFlatpak.desktop",
          entry(oddLongName(), "org.example.OddFlatpak"));
    write(root + "/var/lib/flatpak/app/org.example.OddFlatpak/current/active/metadata",
          "[Application]\nname=org.example.OddFlatpak\nruntime=org.example.Platform/x86_64/1\n");
    write(root + "/var/lib/apt/lists/deb.example.invalid_debian_dists_odd_main_binary-amd64_Packages", "");
    write(root + "/var/lib/apt/periodic/update-success-stamp", "");
    write(root + "/var/log/apt/history.log", "Start-Date: 2024-01-01  10:00:00\nCommandline: apt-get install odd-apps\n");
    write(root + "/home/ann/.cache/app/blob", std::string(4096, 'a'));
    write(root + "/home/ann/.config/autostart/odd.desktop", entry(oddLongName(), "odd"));
    write(root + "/home/ada/.config/app/settings.conf", "odd=1\n");
    write(root + "/home/ada/.local/share/applications/org.example.OddHome.desktop", entry(oddLongName(), "odd"));
    write(root + "/root/.local/share/applications/org.example.OddRoot.desktop", entry(oddLongName(), "odd"));
    std::vector<OddPackage> packages;
    packages.push_back({"odd-apps", oddVersion(0), "install ok installed", {"/usr", "/usr/share", longEntry, iconEntry}});
    packages.push_back({"odd-removed", oddVersion(1), "deinstall ok config-files", {}});
    for (int index = static_cast<int>(packages.size()); index < kOddPackages; ++index) {
        const std::string name = "odd-lib" + std::to_string(index) + (index % 5 == 0 ? "-common" : "");
        packages.push_back({name, oddVersion(index), "install ok installed",
                            {"/usr", "/usr/share", "/usr/share/doc", "/usr/share/doc/" + name,
                             "/usr/share/doc/" + name + "/copyright"}});
    }
    writeDatabase(root, packages);
}

}  // namespace vantry::test

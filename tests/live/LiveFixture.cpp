#include "live/LiveFixture.h"

#include "support/FixtureAptState.h"
#include "support/FixtureSystem.h"

#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace vantry::live {

namespace fs = std::filesystem;

namespace {

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string trashInfo(const fs::path& original) {
    return "[Trash Info]\nPath=" + original.string() + "\nDeletionDate=2026-11-02T09:14:05\n";
}

std::string propertyList(const std::map<std::string, bool>& values) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : values) out << "\t<key>" << key << "</key>\n\t<" << (value ? "true" : "false") << "/>\n";
    out << "</dict>\n</plist>\n";
    return out.str();
}

}  // namespace

void writeStandIn(const fs::path& program, const std::string& script, const fs::path& log) {
    fs::create_directories(program.parent_path());
    std::ofstream(program) << script;
    ::chmod(program.c_str(), 0755);
    std::ofstream(log).flush();
}

std::vector<std::string> featureFlagKeys() {
    std::vector<std::string> keys;
    std::istringstream names(VANTRY_LIVE_FEATURE_FLAGS);
    for (std::string name; std::getline(names, name, ',');)
        if (!name.empty()) keys.push_back("Feature." + name);
    return keys;
}

LiveFixture LiveFixture::standard() {
    LiveFixture fixture;
    for (const auto& key : featureFlagKeys()) fixture.preferences[key] = true;
    fixture.preferences["vantry.onboarded"] = true;
    return fixture;
}

bool LiveFixture::build(const fs::path& home, std::string& problem) const {
    std::error_code error;
    fs::create_directories(home, error);
    if (error) {
        problem = "cannot make " + home.string() + ": " + error.message();
        return false;
    }
    // Caches of two apps and a browser.
    write(home / ".cache/org.example.Notes/index.db", std::string(48 * 1024, 'n'));
    write(home / ".cache/org.example.Notes/thumbs/a1.png", std::string(6 * 1024, 't'));
    write(home / ".cache/pip/http/0/2/3/entry", std::string(20 * 1024, 'p'));
    write(home / ".cache/mozilla/firefox/q7x2k1ab.default-release/cache2/entries/5F1C0A", std::string(32 * 1024, 'f'));
    // A Trash with a file and a folder, each with its record.
    const fs::path trash = home / ".local/share/Trash";
    write(trash / "files/old-notes.txt", "shopping list\n");
    write(trash / "files/Old Photos/beach.jpg", std::string(12 * 1024, 'j'));
    write(trash / "info/old-notes.txt.trashinfo", trashInfo(home / "Documents/old-notes.txt"));
    write(trash / "info/Old Photos.trashinfo", trashInfo(home / "Pictures/Old Photos"));
    // A Firefox profile.
    const fs::path firefox = home / ".mozilla/firefox";
    write(firefox / "profiles.ini",
          "[Profile0]\nName=default-release\nIsRelative=1\nPath=q7x2k1ab.default-release\nDefault=1\n\n"
          "[General]\nStartWithLastProfile=1\nVersion=2\n");
    write(firefox / "installs.ini", "[4F96D1932A9F858E]\nDefault=q7x2k1ab.default-release\nLocked=1\n");
    write(firefox / "q7x2k1ab.default-release/prefs.js", "user_pref(\"browser.startup.page\", 3);\n");
    write(firefox / "q7x2k1ab.default-release/times.json", "{\"created\":1767000000000}\n");
    write(firefox / "q7x2k1ab.default-release/extensions.json", "{\"schemaVersion\":36,\"addons\":[]}\n");
    // An entry that starts at login.
    write(home / ".config/autostart/notes-sync.desktop",
          "[Desktop Entry]\nType=Application\nName=Notes Sync\nExec=/usr/bin/true --sync\nX-GNOME-Autostart-enabled=true\n");
    // A few documents to look at.
    write(home / "Documents/report.txt", std::string(4 * 1024, 'r'));
    write(home / "Documents/report copy.txt", std::string(4 * 1024, 'r'));
    write(home / "Downloads/archive.zip", std::string(64 * 1024, 'z'));
    write(home / ".config/vantry/com.dunmarrow.vantry.plist", propertyList(preferences));
    const fs::path aptRoot = aptConfig(home).parent_path();
    test::writeFixtureAptState(aptRoot.string(), kAptUpgradable, {});
    write(aptConfig(home), "Dir \"" + aptRoot.string() + "/\";\n");
    for (const auto& change : changes) change(home);
    return true;
}

bool LiveFixture::buildSystem(const fs::path& root, std::string& problem) {
    try {
        test::writePlainSystem(root.string());
    } catch (const std::exception& failure) {
        problem = failure.what();
        return false;
    }
    return true;
}

fs::path LiveFixture::aptConfig(const fs::path& home) { return home / ".local/share/vantry-fixture-apt/apt.conf"; }

void LiveFixture::addLongNames() {
    changes.push_back([](const fs::path& home) {
        const std::string name = "Jahresabschlussbesprechungsprotokollentwurfsfassungsnummerzw";
        write(home / "Documents" / (name + ".txt"), std::string(8 * 1024, 'l'));
        write(home / "Documents" / name / (name + ".pdf"), std::string(16 * 1024, 'p'));
        write(home / ".local/share/Trash/files" / (name + ".odt"), std::string(4 * 1024, 'o'));
        write(home / ".local/share/Trash/info" / (name + ".odt.trashinfo"), trashInfo(home / "Documents" / (name + ".odt")));
        write(home / ".config/autostart/long-name.desktop",
              "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=/usr/bin/true --long\nX-GNOME-Autostart-enabled=true\n");
    });
}

}  // namespace vantry::live

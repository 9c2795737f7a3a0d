#include "processes/SystemProcessNames.h"

#include "base/TextCase.h"

#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vantry {

namespace {

const std::unordered_map<std::string_view, std::string_view>& systemProcessNames() {
    static const std::unordered_map<std::string_view, std::string_view> names{
        {"windowserver", "Draws everything on screen"},
        {"loginwindow", "Login & user session"},
        {"kernel_task", "System core · thermal & CPU"},
        {"launchd", "Starts & supervises services"},
        {"logind", "Login sessions"},
        {"dock", "The dock"},
        {"finder", "File manager"},
        {"systemuiserver", "Status menus"},
        {"controlcenter", "Control Center"},
        {"notificationcenter", "Notification Center"},
        {"spotlight", "Desktop search"},
        {"siri", "Voice assistant"},
        {"universalaccessd", "Accessibility"},
        {"coreaudiod", "Sound · audio engine"},
        {"audiomxd", "Sound · audio mixing"},
        {"bluetoothd", "Bluetooth"},
        {"powerd", "Power & sleep"},
        {"thermalmonitord", "Keeps the computer cool"},
        {"sysmond", "System statistics"},
        {"hidd", "Keyboard, mouse & trackpad"},
        {"locationd", "Location services"},
        {"timed", "Keeps the clock in sync"},
        {"mds", "Desktop search · file index"},
        {"mds_stores", "Desktop search · index store"},
        {"mdbulkimport", "Desktop search · importing files"},
        {"corespotlightd", "Desktop search · app content"},
        {"spotlightknowledged", "Desktop search suggestions"},
        {"mdnsresponder", "Bonjour · network discovery"},
        {"configd", "Network settings"},
        {"networkd", "Network connections"},
        {"symptomsd", "Network health checks"},
        {"nsurlsessiond", "Background downloads"},
        {"trustd", "Certificate trust"},
        {"apsd", "Push notifications"},
        {"wifid", "Wi-Fi"},
        {"airportd", "Wi-Fi"},
        {"tccd", "Privacy permissions"},
        {"syspolicyd", "Gatekeeper · app security"},
        {"secd", "Keychain · passwords"},
        {"trustdaemon", "Certificate trust"},
        {"amfid", "Code-signature checks"},
        {"endpointsecurityd", "Security monitoring"},
        {"cloudd", "Cloud sync"},
        {"rapportd", "Continuity · nearby devices"},
        {"sharingd", "AirDrop & sharing"},
        {"useractivityd", "Handoff between devices"},
        {"identityservicesd", "Messages & FaceTime accounts"},
        {"runningboardd", "App lifecycle manager"},
        {"containermanagerd", "App sandbox folders"},
        {"installd", "Installs software"},
        {"softwareupdated", "Software updates"},
        {"appstoreagent", "App Store · downloads"},
        {"lsd", "App registry · opening files"},
        {"coreservicesd", "Core system services"},
        {"distnoted", "System messages between apps"},
        {"cfprefsd", "Settings storage"},
        {"dasd", "Background task scheduler"},
        {"duetexpertd", "Predicts what you'll use"},
        {"reportcrash", "Crash reports"},
        {"spindump", "Hang reports"},
        {"generativeexperiencesd", "On-device intelligence"},
        {"photoanalysisd", "Photos · scene analysis"},
        {"mediaanalysisd", "Photos · media analysis"},
        {"mediaremoted", "Now Playing controls"},
        {"knowledge-agent", "Screen Time"},
        {"node", "Node.js runtime"},
        {"npm", "Node package manager"},
        {"deno", "Deno runtime"},
        {"bun", "Bun runtime"},
        {"python", "Python"},
        {"python3", "Python"},
        {"ruby", "Ruby"},
        {"java", "Java runtime"},
        {"go", "Go program"},
        {"rustc", "Rust compiler"},
        {"cargo", "Rust build tool"},
        {"clang", "C compiler"},
        {"ld", "Linker"},
        {"git", "Git version control"},
        {"gradle", "Gradle build"},
        {"docker", "Docker"},
        {"dockerd", "Docker engine"},
        {"com.docker.backend", "Docker engine"},
        {"orbstack", "OrbStack · containers"},
        {"postgres", "PostgreSQL database"},
        {"mysqld", "MySQL database"},
        {"redis-server", "Redis database"},
        {"mongod", "MongoDB database"},
        {"nginx", "nginx web server"},
        {"httpd", "Apache web server"},
        {"ollama", "Ollama · local LLM"},
        {"esbuild", "JS bundler"},
        {"xcode", "Xcode"},
        {"sourcekitservice", "Xcode · code intelligence"},
        {"swift-frontend", "Swift compiler"},
        {"swiftc", "Swift compiler"},
        {"dtservicehub", "Xcode · device services"},
        {"ibtoold", "Xcode · Interface Builder"},
        {"lldb-rpc-server", "Xcode · debugger"},
    };
    return names;
}

constexpr std::pair<std::string_view, std::string_view> kPrefixRules[] = {
    {"mdworker", "Desktop search · indexing files"},
    {"com.apple.webkit", "Safari web page"},
    {"com.apple.virtualization", "Virtual machine"},
    {"com.apple.quicklook", "File preview"},
    {"com.apple.geod", "Maps"},
    {"storedownloadd", "App Store download"},
    {"nsurlsession", "Background download"},
    {"swift-plugin", "Swift macro / plugin"},
};

constexpr std::pair<std::string_view, std::string_view> kContainsRules[] = {
    {"gpuprocess", "App · GPU rendering"},
    {"renderer", "App · web/render helper"},
    {"helper (gpu)", "App · GPU rendering"},
    {"helper", "App · background helper"},
    {"crashpad", "Crash handler"},
    {"webcontent", "Web page content"},
};

}  // namespace

std::size_t systemProcessNameCount() { return systemProcessNames().size(); }

std::vector<std::string> allSystemFriendlyNames() {
    std::set<std::string> all;
    for (const auto& [name, description] : systemProcessNames()) all.emplace(description);
    for (const auto& [prefix, description] : kPrefixRules) all.emplace(description);
    for (const auto& [word, description] : kContainsRules) all.emplace(description);
    return {all.begin(), all.end()};
}

std::optional<std::string> systemFriendlyName(const std::string& name) {
    const std::string lower = lowercased(name);
    if (auto found = systemProcessNames().find(lower); found != systemProcessNames().end()) {
        return std::string(found->second);
    }
    for (const auto& [prefix, description] : kPrefixRules) {
        if (lower.starts_with(prefix)) return std::string(description);
    }
    for (const auto& [word, description] : kContainsRules) {
        if (lower.find(word) != std::string::npos) return std::string(description);
    }
    return std::nullopt;
}

std::optional<std::string> processFriendlyLabel(const TrackedProcess& process) {
    if (auto described = systemFriendlyName(process.displayName())) return described;
    const Spawner& spawner = process.spawner;
    switch (spawner.kind) {
        case SpawnerKind::editor: return spawner.name + " · editor";
        case SpawnerKind::agent: return spawner.name + " · AI agent";
        case SpawnerKind::shell: return spawner.name + " · shell";
        case SpawnerKind::container: return spawner.name + " · container";
        case SpawnerKind::daemon:
        case SpawnerKind::tool:
        case SpawnerKind::user: break;
    }
    if (process.project) return "in " + *process.project;
    return std::nullopt;
}

}  // namespace vantry

// The browser scan over a generated home of 6 browsers × 4 profiles × 150
// extensions (five Chromium-family browsers with manifests, locales and a
// few files per extension, and Firefox with its extensions.json), set beside
// `du -s` of the same Extensions folders: the scan should stay within 1.5
// times it. Then the extensions list laying out 1,000 rows offscreen, which
// should take under 50 ms. Run alone:
//   vantry_bench --benchmark_filter=BM_Browser
#include "BenchWidgetApp.h"
#include "browsers/BrowserInventoryScanner.h"
#include "browsers/services/BrowserState.h"
#include "browsers/views/DesktopBrowserExtensionsList.h"
#include "platform/CommandRunner.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace vantry;

constexpr int kProfiles = 4;
// Extensions per profile, so a browser with four profiles has 600.
constexpr int kExtensions = 150;

// Makes the missing parent folders first, since opening a stream does not. The temporary stream
// closes with the statement, so the contents are on disk when the function returns.
void writeFile(const std::filesystem::path& path, const std::string& contents) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << contents;
}

std::string idOf(int index) {
    std::string id(32, 'a');
    // Writes the index in base 16 with the letters a to p, lowest digit first, in the first four
    // places. 149 is 9 × 16 + 5, so its ID begins "fjaa" and the rest stays "a". IDs are distinct
    // up to 65,535.
    for (int i = 0; i < 4; ++i) id[static_cast<std::size_t>(i)] = static_cast<char>('a' + (index >> (4 * i)) % 16);
    return id;
}

// Owns the generated tree, which is deleted along with the folder member. The strings beside it
// are paths inside that tree and are useful just as long as it exists.
struct Home {
    QTemporaryDir folder;
    std::string support;
    std::vector<std::string> extensionFolders;
};

const Home& home() {
    // Built by the first caller and then shared. The benchmarks ask for it before their loops, so
    // writing the files is not timed.
    static Home made = [] {
        Home home;
        home.support = home.folder.path().toStdString() + "/Library/Application Support";
        // The tree follows the same catalog that the scanner is given later, so the folders are
        // where the scan looks for them.
        for (const auto& descriptor : BrowserInventoryScanner::defaultCatalog()) {
            const std::filesystem::path browser = home.support + "/" + descriptor.supportSubpath;
            for (int p = 0; p < kProfiles; ++p) {
                const std::string name = p == 0 ? "Default" : "Profile " + std::to_string(p);
                // Browsers of this engine list a whole profile's add-ons in one JSON file. The
                // branch writes that file and skips the folder layout below, so these profiles add
                // nothing to the folders given to du.
                if (descriptor.engine == BrowserEngine::gecko) {
                    std::string addons = R"({"addons": [)";
                    for (int e = 0; e < kExtensions; ++e) {
                        // A comma goes before each entry but the first, as JSON allows none after
                        // the last.
                        if (e) addons += ",";
                        addons += R"({"id": "addon)" + std::to_string(e) +
                                  R"(@bench", "type": "extension", "location": "app-profile", "version": "1.0",
                                  "defaultLocale": {"name": "Add-on"}, "signedState": 2, "updateDate": 1700000000000,
                                  "userPermissions": {"permissions": ["tabs"], "origins": ["<all_urls>"]}})";
                    }
                    writeFile(browser / "Profiles" / ("bench." + name) / "extensions.json", addons + "]}");
                    continue;
                }
                // Opens three objects, which the "}}}" in the write below closes. Each entry added
                // in between closes its own.
                std::string settings = R"({"extensions": {"settings": {)";
                for (int e = 0; e < kExtensions; ++e) {
                    if (e) settings += ",";
                    // The key is the same ID that names the extension's folder below, which ties
                    // the entry in the preferences to the files on disk.
                    settings += "\"" + idOf(e) + R"(": {"state": 1, "from_webstore": true})";
                }
                writeFile(browser / name / "Secure Preferences", settings + "}}}");
                home.extensionFolders.push_back((browser / name / "Extensions").string());
                for (int e = 0; e < kExtensions; ++e) {
                    const std::filesystem::path version = browser / name / "Extensions" / idOf(e) / "1.2.3_0";
                    // The name is a placeholder for a message, so the readable name has to be
                    // looked up in the English locale file written next.
                    writeFile(version / "manifest.json",
                              R"({"name": "__MSG_name__", "version": "1.2.3", "manifest_version": 3,
                                  "default_locale": "en", "permissions": ["storage", "tabs"],
                                  "host_permissions": ["https://*.example.com/*"],
                                  "icons": {"16": "icon16.png", "128": "icon128.png"}})");
                    writeFile(version / "_locales/en/messages.json", R"({"name": {"message": "Bench Extension"}})");
                    // Filler that gives the folder some bulk: the icon and the two scripts add up
                    // to 32,096 bytes per extension. The icon is not a real image.
                    writeFile(version / "icon128.png", std::string(4096, 'p'));
                    writeFile(version / "background.js", std::string(20000, 'j'));
                    writeFile(version / "content/script.js", std::string(8000, 's'));
                }
            }
        }
        return home;
    }();
    return made;
}

void BM_BrowserScan(benchmark::State& state) {
    const Home& fixture = home();
    // Both the support folder and the home point into the generated tree, so the browsers
    // installed on this machine do not enter the measurement.
    const BrowserInventoryScanner scanner(fixture.support, BrowserInventoryScanner::defaultCatalog(),
                                          decodeChromiumPreferences, fixture.folder.path().toStdString());
    std::int64_t extensions = 0;
    for (auto _ : state) {
        const auto inventory = scanner.scan(true);
        extensions = extensionTotal(inventory.browsers);
        benchmark::DoNotOptimize(extensions);
    }
    state.counters["extensions"] = static_cast<double>(extensions);
}
BENCHMARK(BM_BrowserScan)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BrowserDuOfExtensions(benchmark::State& state) {
    const Home& fixture = home();
    std::vector<std::string> arguments{"-s"};
    // One du call gets the Extensions folders of all the profiles, so starting the process is paid
    // for once per iteration.
    arguments.insert(arguments.end(), fixture.extensionFolders.begin(), fixture.extensionFolders.end());
    for (auto _ : state) {
        auto result = runCommand("/usr/bin/du", arguments, 120);
        benchmark::DoNotOptimize(result);
    }
}
// Most of the work happens in a child process, which this process's CPU time would not show. Wall
// time is therefore what can be compared with the scan.
BENCHMARK(BM_BrowserDuOfExtensions)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BrowserListLayout(benchmark::State& state) {
    bench::widgetApp();
    std::vector<DetectedBrowser> detected;
    // Four browsers with 250 extensions each make the 1,000 rows. They are prepared once, outside
    // the timing.
    for (int b = 0; b < 4; ++b) {
        DetectedBrowser browser{"b" + std::to_string(b), "Browser " + std::to_string(b), "bench.b", BrowserEngine::chromium,
                                {}, {}};
        BrowserProfile profile;
        profile.directoryName = "Default";
        profile.displayName = "Default";
        // Has to agree with the number of extensions added in the loop below.
        profile.extensionCount = 250;
        browser.profiles.push_back(profile);
        for (int e = 0; e < 250; ++e) {
            InstalledExtension extension;
            // The browser ID and the profile name link the extension to the records made above, so
            // they repeat those values exactly.
            extension.browserID = browser.id;
            extension.profileName = "Default";
            extension.extensionID = idOf(e);
            extension.name = "Extension " + std::to_string(e);
            extension.version = "1.0." + std::to_string(e);
            // Switches off every seventh extension from 0 to 245, 36 of the 250, so the list has
            // both kinds of row.
            extension.isEnabled = e % 7 != 0;
            extension.hostPermissions = {"https://*.example.com/*"};
            browser.extensions.push_back(extension);
        }
        detected.push_back(browser);
    }
    for (auto _ : state) {
        BrowserState browserState;
        // The list is bound to this local set and built over the state before it. Both are
        // declared ahead of the list, so they outlast it in each iteration.
        std::set<std::string> selection;
        DesktopBrowserExtensionsList list(browserState, Binding<std::set<std::string>>::to(selection), {});
        list.resize(900, 700);
        // The data arrives after the list exists, so the time includes the list's response to the
        // change as well as its layout.
        browserState.setScanned(true);
        browserState.setDetected(detected);
        list.show();
        // Runs the pending layout and paint work inside the measurement; without it the iteration
        // could end before the rows are placed.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(list.rows().size());
    }
}
BENCHMARK(BM_BrowserListLayout)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

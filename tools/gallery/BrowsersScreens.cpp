/*
 * Draws the two browser pages inside the dashboard, with the browser state filled from a real
 * scan, a made-up inventory or a bare status. One builder makes a new model, fills it, navigates
 * to the section and then builds the dashboard over it, so the page finds its data on
 * construction. The first extension found is then selected, which gives the inspector something to
 * show.
 */
#include "gallery/BrowsersScreens.h"

#include "gallery/GalleryMachine.h"

#include "app/services/VantryModel.h"
#include "browsers/BrowserInventoryScanner.h"
#include "browsers/services/BrowserState.h"
#include "browsers/views/DesktopBrowsersView.h"
#include "model/services/SettingsState.h"
#include "platform/Places.h"
#include "app/services/PermissionsState.h"
#include "app/views/DesktopDashboardView.h"
#include "ui/views/KitEnvironment.h"

#include <chrono>

namespace vantry {

namespace {

using namespace std::chrono_literals;

constexpr QSize kWindowSize{1180, 800};

// Where the browser state comes from: machine scans the gallery's computer, sample uses the
// inventory below, and the other three set flags without listing a browser.
enum class Fill { machine, sample, refused, empty, scanning };

// Makes an enabled store extension with ordinary values; callers then change the fields that make
// their row different.
InstalledExtension sampleExtension(const std::string& browser, const std::string& profile, char letter,
                                   std::string name, std::string version) {
    InstalledExtension extension;
    extension.browserID = browser;
    extension.profileName = profile;
    // Chromium identifiers are 32 letters long, so one repeated letter gives a plausible and
    // distinct one: 'a' becomes 32 times a.
    extension.extensionID = std::string(32, letter);
    extension.name = std::move(name);
    extension.version = std::move(version);
    extension.isEnabled = true;
    extension.installSource = ExtensionInstallSource::store;
    extension.manifestVersion = 3;
    extension.sizeOnDisk = 1'482'113;
    // Built from the fields above, so the identifier must be set first. For the browser chromium,
    // profile Default and letter 'e' the path ends in chromium/Default/Extensions/ and 32 times e.
    extension.folderPath = "/home/ana/.config/" + browser + "/" + profile + "/Extensions/" + extension.extensionID;
    extension.updatedAt = std::chrono::system_clock::now() - 240h;
    return extension;
}

BrowserProfile sampleProfile(std::string folder, std::string name, std::optional<std::string> email, int count,
                             std::chrono::hours age, bool active = false) {
    BrowserProfile profile;
    profile.directoryName = std::move(folder);
    profile.displayName = std::move(name);
    profile.accountEmail = std::move(email);
    profile.extensionCount = count;
    profile.isActive = active;
    // The age counts back from now, so a profile stays equally old whenever the gallery runs:
    // 5000h is about 208 days.
    profile.lastActiveAt = std::chrono::system_clock::now() - age;
    return profile;
}

std::vector<DetectedBrowser> sampleInventory() {
    DetectedBrowser chrome{"google-chrome", "Google Chrome", "com.google.Chrome", BrowserEngine::chromium, {}, {}};
    // The counts passed here are not computed from the extension list, so keep them in step: three
    // extensions below name Default and one names Profile 1. Extensions refer to a profile by its
    // folder name, not its display name.
    chrome.profiles = {sampleProfile("Default", "Ana", "ana.example@gmail.com", 3, 2h, true),
                       sampleProfile("Profile 1", "Work", "ana@work.example", 1, 5000h)};
    auto reader = sampleExtension("google-chrome", "Default", 'a', "Reader Mode", "4.1.2");
    // This pattern matches every site, whereas the next extension names two site patterns, so the
    // rows show both broad and narrow access.
    reader.hostPermissions = {"<all_urls>"};
    reader.permissions = {"storage", "tabs", "contextMenus", "scripting"};
    auto passwords = sampleExtension("google-chrome", "Default", 'b', "Passwords Keeper", "2024.11.3");
    passwords.hostPermissions = {"https://*.example.com/*", "https://vault.example.org/*"};
    passwords.permissions = {"storage", "clipboardWrite"};
    auto dev = sampleExtension("google-chrome", "Default", 'c', "Local Dev Helper", "0.3.0");
    dev.installSource = ExtensionInstallSource::sideloaded;
    dev.isEnabled = false;
    auto policy = sampleExtension("google-chrome", "Profile 1", 'd', "Company Sign-in", "12.0");
    policy.installSource = ExtensionInstallSource::policy;
    chrome.extensions = {reader, passwords, dev, policy};

    DetectedBrowser chromium{"chromium", "Chromium", "org.chromium.Chromium", BrowserEngine::chromium, {}, {}};
    chromium.profiles = {sampleProfile("Default", "Person 1", std::nullopt, 1, 30h, true)};
    auto unknown = sampleExtension("chromium", "Default", 'e', "Tab Groups Saver", "1.9.2");
    // An empty value means that it is not known whether the extension is on, which differs from
    // the false used for the disabled one above.
    unknown.isEnabled.reset();
    unknown.installSource = ExtensionInstallSource::unknown;
    chromium.extensions = {unknown};

    DetectedBrowser firefox{"firefox", "Firefox", "org.mozilla.firefox", BrowserEngine::gecko, {}, {}};
    firefox.profiles = {sampleProfile("k3j2.default-esr", "default-esr", std::nullopt, 1, 1h)};
    // The helper requires a count, so it is cleared afterwards to show a profile whose number of
    // extensions is unknown.
    firefox.profiles[0].extensionCount.reset();
    // Filled by hand because the helper would add a 32-letter identifier and a Chromium-style
    // folder path. Firefox add-ons commonly use identifiers shaped like mail addresses.
    InstalledExtension ublock;
    ublock.browserID = "firefox";
    ublock.profileName = "k3j2.default-esr";
    ublock.extensionID = "blocker@example.org";
    ublock.name = "Content Blocker";
    ublock.version = "1.61.0";
    ublock.isEnabled = true;
    ublock.installSource = ExtensionInstallSource::store;
    ublock.hostPermissions = {"<all_urls>"};
    ublock.updatedAt = std::chrono::system_clock::now() - 72h;
    firefox.extensions = {ublock};
    // The order matters: the page builder selects the first extension of the first browser, here
    // Reader Mode in Chrome.
    return {chrome, chromium, firefox};
}

// Expects a state that nothing has filled yet, since a case sets just the fields it needs and
// clears none.
void fill(BrowserState& state, Fill kind) {
    switch (kind) {
        case Fill::machine: {
            // The scan runs while the screen is being built, so the result depends on the computer
            // and is read again for another build.
            const auto inventory = BrowserInventoryScanner::standard(GalleryMachine::shared().places()).scan(true);
            state.setDetected(inventory.browsers);
            state.setUnreadable(inventory.unreadable);
            state.setAccessRefused(inventory.accessRefused);
            state.setScanned(true);
            break;
        }
        case Fill::sample:
            state.setDetected(sampleInventory());
            state.setUnreadable({{"vivaldi", "Vivaldi", "com.vivaldi.Vivaldi"}});
            state.setScanned(true);
            break;
        case Fill::refused:
            // Refused and empty both count as scanned with no browser listed; this flag is what
            // tells them apart.
            state.setAccessRefused(true);
            state.setScanned(true);
            break;
        case Fill::empty: state.setScanned(true); break;
        // The scanned flag stays unset here, as no scan has finished yet.
        case Fill::scanning: state.setScanning(true); break;
    }
}

QWidget* browserPage(DesktopSection section, Fill kind) {
    auto* model = new VantryModel;
    model->setNeedsOnboarding(false);
    fill(model->browsers(), kind);
    // The banner shows only for a status recorded as not granted.
    if (kind == Fill::refused) model->permissions().record(PermissionID::fullDiskAccess, PermissionStatus::denied);
    model->navigate(section);
    auto* view = new DesktopDashboardView(*model);
    // The view needs the model in its constructor, so ownership is handed over afterwards. The
    // model then joins the child list behind the children the view has already made and is
    // destroyed after them.
    model->setParent(view);
    // The cast gives null when the section shows another kind of page, and the selection is then
    // skipped.
    if (auto* page = qobject_cast<DesktopBrowsersView*>(view->page())) {
        KitEnvironment::setOverrides(page, {.reduceMotion = true});
        const auto& detected = model->browsers().detected();
        // A machine may have no browsers, and front() on an empty list is undefined, so both lists
        // are checked. If the first browser has no extensions, nothing is selected, even when a
        // later one has some.
        if (!detected.empty() && !detected.front().extensions.empty()) {
            page->setSelection({detected.front().extensions.front().id()});
        }
    }
    return view;
}

}  // namespace

std::vector<Screen> browsersScreens() {
    using S = DesktopSection;
    // The lambdas capture nothing and build a new model on every call, so no state passes from one
    // screen to another.
    return {
        {"browsers-extensions-machine", [] { return browserPage(S::browserExtensions, Fill::machine); }, kWindowSize},
        {"browsers-profiles-machine", [] { return browserPage(S::browserProfiles, Fill::machine); }, kWindowSize},
        {"browsers-extensions", [] { return browserPage(S::browserExtensions, Fill::sample); }, kWindowSize},
        {"browsers-profiles", [] { return browserPage(S::browserProfiles, Fill::sample); }, kWindowSize},
        {"browsers-extensions-refused", [] { return browserPage(S::browserExtensions, Fill::refused); }, kWindowSize},
        {"browsers-profiles-refused", [] { return browserPage(S::browserProfiles, Fill::refused); }, kWindowSize},
        {"browsers-extensions-empty", [] { return browserPage(S::browserExtensions, Fill::empty); }, kWindowSize},
        {"browsers-profiles-scanning", [] { return browserPage(S::browserProfiles, Fill::scanning); }, kWindowSize},
    };
}

}  // namespace vantry

#pragma once

#include "browsers/BrowserInventory.h"
#include "browsers/ChromiumBrowserReader.h"

#include <functional>
#include <string>
#include <vector>

namespace vantry {

class Places;

// Scans for the browsers of a catalogue; the service holds its scanner
// through this.
class BrowserInventoryScanning {
public:
    virtual ~BrowserInventoryScanning() = default;
    // Never fails as a whole; blocking, so never on the main thread.
    virtual BrowserInventory scan(bool readsOtherAppData) const = 0;
};

// One place a browser keeps its data, and which layout it has there.
struct BrowserRoot {
    std::string path;
    // Firefox's own folder with profiles.ini, rather than the "Profiles"
    // layout under Application Support.
    bool profilesIniLayout = false;
    friend bool operator==(const BrowserRoot&, const BrowserRoot&) = default;
};

// Finds which browsers of the catalogue keep a data folder and reads each:
// first the folder under Application Support, then the Linux places of that
// browser (deb, snap and flatpak copies). Every existing root of a row feeds
// one browser, profiles root by root. Only reads; keeps nothing between
// calls, so copies may scan from any thread.
class BrowserInventoryScanner : public BrowserInventoryScanning {
public:
    // The Linux places of a catalogue row, after its Application Support folder.
    using LinuxRoots = std::function<std::vector<BrowserRoot>(const BrowserDescriptor&)>;

    BrowserInventoryScanner(std::string appSupportRoot, std::vector<BrowserDescriptor> catalog,
                            ChromiumSettingsParser parseSettings, std::string home, LinuxRoots linuxRoots = {});

    // Google Chrome, Brave, Microsoft Edge, Vivaldi, Chromium, Firefox.
    static const std::vector<BrowserDescriptor>& defaultCatalog();
    // The Linux places of a row from the place table.
    static std::vector<BrowserRoot> placesRoots(const Places& places, const BrowserDescriptor& descriptor);
    // The app's scanner over the user's home.
    static BrowserInventoryScanner standard(const Places& places);

    BrowserInventory scan(bool readsOtherAppData) const override;

    // The roots of a row, Application Support's first, without repeats.
    std::vector<BrowserRoot> roots(const BrowserDescriptor& descriptor) const;

    const std::string& appSupportRoot() const { return appSupportRoot_; }
    const std::vector<BrowserDescriptor>& catalog() const { return catalog_; }

private:
    std::string appSupportRoot_;
    std::vector<BrowserDescriptor> catalog_;
    ChromiumSettingsParser parseSettings_;
    std::string home_;
    LinuxRoots linuxRoots_;
};

}  // namespace vantry

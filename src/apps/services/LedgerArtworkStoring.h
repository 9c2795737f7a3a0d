#pragma once

#include <optional>
#include <string>

namespace vantry {

// The icon store of remembered apps, through which the apps service makes
// and keeps the icons of the apps the app ledger records, so a removed
// app can still be shown with its icon. Main thread.
class LedgerArtworkStoring {
public:
    virtual ~LedgerArtworkStoring() = default;

    // The PNG of the icon of the bundle (or desktop entry) at the path,
    // 256 by 256 pixels; nothing when no picture can be made.
    virtual std::optional<std::string> makeIconPNG(const std::string& bundlePath) = 0;

    // Keeps the PNG as the remembered icon of the ledger key; a key that
    // already has one keeps it.
    virtual void rememberIconPNG(const std::string& png, const std::string& ledgerKey) = 0;

    // A run of makeIconPNG has ended: what was kept only to draw those icons
    // can go.
    virtual void finishedMakingIcons() {}
};

}  // namespace vantry

#pragma once

#include "apps/services/LedgerArtworkStoring.h"

#include <QIcon>

#include <optional>
#include <string>

namespace vantry {

// The remembered icons of apps by ledger key (the bundle path, or a desktop
// application's entry path), kept in two process-wide caches of 400: the
// PNGs the ledger holds and the pictures decoded from them on first use.
// Nothing is written to disk here. Main thread.
class AppIconArtwork final : public LedgerArtworkStoring {
public:
    static constexpr int kIconPixels = 256;

    // The desktop's icon for the path (a bundle's own icon, a desktop
    // entry's Icon= from the theme), drawn over a square of `pixels` (sRGB,
    // premultiplied) and encoded as PNG; nothing when drawing or encoding fails.
    static std::optional<std::string> appIconPNG(const std::string& path, int pixels);

    std::optional<std::string> makeIconPNG(const std::string& bundlePath) override;
    void rememberIconPNG(const std::string& png, const std::string& ledgerKey) override;
    // Drawing an icon leaves its 256-pixel raster in Qt's pixmap cache (up
    // to its 10 MB limit), which nothing shown reads again: the cache is
    // emptied, and what is on screen is drawn again from its icons.
    void finishedMakingIcons() override;

    // The remembered picture of a key, decoded from its PNG on first use;
    // nothing when none is kept or it does not decode (tried again next time).
    static std::optional<QIcon> rememberedIcon(const std::string& ledgerKey);

    // The icon of any app path: the remembered one when nothing is at the
    // path any more, else the desktop's (shared icon cache) — for a path
    // where nothing is and nothing is remembered, its generic icon.
    static QIcon icon(const std::string& bundlePath);
};

}  // namespace vantry

#pragma once

#include "base/LRUCache.h"

#include <QByteArray>
#include <QIcon>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// The process-wide icon caches, each made on first use and never released.
//
// sharedIconCache (256): every icon lookup of the app shares it. Keys: a
// file's path; "uttype:" + content type; "named:" + asset name; "tile:" +
// symbol + ":" + tint ("orange" or "grey").
LRUCache<std::string, QIcon>& sharedIconCache();

// The remembered icons of removed apps by ledger key (400 each): the PNG data
// the app ledger kept, and the icons decoded from it on first use.
LRUCache<std::string, QIcon>& rememberedIconImageCache();
LRUCache<std::string, QByteArray>& rememberedIconDataCache();

// applicationURLCache (512): where the installed application with a bundle
// identifier (on Linux a desktop id) lives, as the application lookup first
// answers it. An identifier with no application is kept as a present entry
// with no location, so it is not asked about again while it stays.
LRUCache<std::string, std::optional<std::string>>& applicationURLCache();

// The cached location of an identifier, asked of `lookup` on a miss.
std::optional<std::string> cachedApplicationURL(
    const std::string& bundleID, const std::function<std::optional<std::string>(std::string_view)>& lookup);

}  // namespace vantry

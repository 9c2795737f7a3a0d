#pragma once

#include "base/LRUCache.h"

#include <QByteArray>
#include <QIcon>

#include <string>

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

}  // namespace vantry

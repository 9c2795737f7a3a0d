#pragma once

#include "ui/WidgetArtworkRef.h"

#include <QIcon>

#include <optional>

namespace vantry {

// The picture of an artwork reference as an image, from the process-wide
// caches: an app's or a file's icon by path (the shared icon cache, shared
// by both kinds; on a miss the desktop's icon for the path, judged by its
// name and kind alone, never by opening the file), a removed app's
// remembered icon by ledger key (decoded once from the ledger's PNG data;
// nothing, and nothing cached, without data or with data that is no image).
// Nothing for a symbol, a volume, the Trash or this computer, which callers
// draw otherwise; those never touch a cache. Main thread.
std::optional<QIcon> widgetArtworkIcon(const WidgetArtworkRef& ref);

}  // namespace vantry

#pragma once

#include "ui/WidgetArtworkRef.h"

#include <QIcon>

#include <optional>

namespace vantry::InlineArtwork {

// A small square picture to sit inside a line of text: the icon of an app or
// a file (also for a path where nothing is), or a removed app's remembered
// icon; an edge × edge raster, one per picture and whole edge (64 kept).
// Nothing, and nothing cached, for the other kinds or a remembered app
// without an icon. Main thread.
std::optional<QIcon> image(const WidgetArtworkRef& ref, qreal edge);

}  // namespace vantry::InlineArtwork

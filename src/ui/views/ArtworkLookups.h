#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

#include <optional>
#include <string>

namespace vantry {

// The icon the desktop shows for a content type (a MIME name such as
// "application/pdf"): the type's icon in the icon theme, else its generic
// icon, else the generic document icon. Never null; cached in
// sharedIconCache under "uttype:" + type. Main thread (the icon loader is).
QIcon iconForContentType(const std::string& contentType);

// An image of the app by name: the app's own asset (":/assets/<name>.svg" or
// ".png"), else the icon theme's icon of that name; cached under
// "named:" + name when found, nothing when there is none. Main thread.
std::optional<QIcon> namedImage(const std::string& name);

// The icon at `size` from its full-colour picture (the larger size scaled
// down), not the one-colour glyph themes draw at small sizes.
QPixmap largePixmap(const QIcon& icon, QSize size, qreal scale);

}  // namespace vantry

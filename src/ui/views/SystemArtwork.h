#pragma once

#include "ui/views/SymbolTile.h"

#include <QIcon>

#include <optional>
#include <string>

namespace vantry {

// Pictures of files, folders, apps, content types, the app's own images and
// symbol tiles from one shared icon cache, so each icon is fetched from the
// desktop once, and square rasters of them for places that draw a fixed
// edge. Main thread (Qt's icon loader is).
class SystemArtwork {
public:
    struct Source {
        enum class Kind { path, contentType, named, symbol };
        Kind kind = Kind::path;
        std::string value;               // the path, content type, image name or symbol name
        TileTint tint = TileTint::grey;  // symbol tiles only

        static Source path(std::string path) { return {Kind::path, std::move(path), TileTint::grey}; }
        static Source contentType(std::string type) { return {Kind::contentType, std::move(type), TileTint::grey}; }
        static Source named(std::string name) { return {Kind::named, std::move(name), TileTint::grey}; }
        static Source symbol(std::string name, TileTint tint) { return {Kind::symbol, std::move(name), tint}; }

        friend bool operator==(const Source&, const Source&) = default;
    };

    // The picture at its own size; nothing for a path where nothing exists,
    // an unknown image name or an unknown symbol.
    static std::optional<QIcon> image(const Source& source);

    // An edge × edge raster of the picture, shared by every request whose
    // edge rounds to the same whole number (64 kept); nothing, and nothing
    // cached, when the picture cannot be had or the edge is not finite.
    static std::optional<QIcon> rasterImage(const Source& source, qreal edge);

    // The source's raster, else the fallback's, else a new folder icon of the edge.
    static QIcon rasterImageOrFolder(const Source& source, const Source& fallback, qreal edge);

    // The desktop's icon for the path, by what is there: an app bundle's own
    // icon (its Info.plist CFBundleIconFile), a desktop entry's Icon=, the
    // folder icon, the generic application icon for an app bundle that is
    // not there, else the icon of the type the name declares (also when
    // nothing is there). Nothing is read from a file's content. Cached in
    // sharedIconCache under the path.
    static QIcon iconForFile(const std::string& path);
};

}  // namespace vantry

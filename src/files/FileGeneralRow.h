#pragma once

#include "base/HashCombine.h"

#include <optional>
#include <string>

namespace vantry {

// One labelled line of the file info panel.
struct FileGeneralRow {
    // How the value is presented: plain text, a folder location (with the
    // folder's full path), or a small badge (the file extension).
    struct Shape {
        enum class Kind { plain, path, badge };
        Kind kind = Kind::plain;
        std::string folder;  // for `path`

        static Shape plain() { return {}; }
        static Shape path(std::string folder) { return {Kind::path, std::move(folder)}; }
        static Shape badge() { return {Kind::badge, {}}; }

        friend bool operator==(const Shape&, const Shape&) = default;
    };

    std::string label;
    std::string value;
    std::optional<std::string> detail;  // a longer form of the value
    Shape shape;

    friend bool operator==(const FileGeneralRow&, const FileGeneralRow&) = default;
};

}  // namespace vantry

template <>
struct std::hash<vantry::FileGeneralRow> {
    std::size_t operator()(const vantry::FileGeneralRow& row) const {
        std::size_t seed = 0;
        vantry::hashInto(seed, row.label);
        vantry::hashInto(seed, row.value);
        vantry::hashInto(seed, row.detail.value_or(std::string("\x01")));
        vantry::hashInto(seed, static_cast<int>(row.shape.kind));
        vantry::hashInto(seed, row.shape.folder);
        return seed;
    }
};

#pragma once

#include "model/Hashing.h"

#include <functional>
#include <string>

namespace vantry {

// What a card's picture shows: an app or a file (by path), a symbol (by
// name), a removed app's remembered icon (by ledger key), this computer, a
// volume (by path) or the Trash (full or empty).
struct WidgetArtworkRef {
    enum class Kind { app, file, symbol, remembered, thisMac, volume, trash };

    Kind kind = Kind::thisMac;
    std::string text;   // the path, symbol name or ledger key
    bool full = false;  // the Trash only

    static WidgetArtworkRef app(std::string path) { return {Kind::app, std::move(path), false}; }
    static WidgetArtworkRef file(std::string path) { return {Kind::file, std::move(path), false}; }
    static WidgetArtworkRef symbol(std::string name) { return {Kind::symbol, std::move(name), false}; }
    static WidgetArtworkRef remembered(std::string key) { return {Kind::remembered, std::move(key), false}; }
    static WidgetArtworkRef thisMac() { return {Kind::thisMac, {}, false}; }
    static WidgetArtworkRef volume(std::string path) { return {Kind::volume, std::move(path), false}; }
    static WidgetArtworkRef trash(bool full) { return {Kind::trash, {}, full}; }

    friend bool operator==(const WidgetArtworkRef&, const WidgetArtworkRef&) = default;
};

}  // namespace vantry

template <>
struct std::hash<vantry::WidgetArtworkRef> {
    std::size_t operator()(const vantry::WidgetArtworkRef& ref) const noexcept {
        return vantry::hashAll(static_cast<int>(ref.kind), ref.text, ref.full);
    }
};

#pragma once

// What visits read and press on screen by their words: a text waited for,
// a control found by how its name or text begins.
#include "live/LiveRun.h"
#include "live/ScreenReading.h"

#include <QRegularExpression>

#include <optional>

namespace vantry::live::visitReading {

// The first text on the main window (or spoken name of a control) that the
// pattern matches, waited for.
inline std::optional<QRegularExpressionMatch> waitForText(LiveRun& run, const QRegularExpression& pattern,
                                                          int milliseconds) {
    for (int waited = 0; waited <= milliseconds; waited += 500) {
        if (auto map = run.screen()) {
            for (const QString& text : reading::mainWindowTexts(*map)) {
                auto match = pattern.match(text);
                if (match.hasMatch()) return match;
            }
            for (const MappedWidget& widget : map->widgets) {
                auto match = pattern.match(widget.accessible);
                if (match.hasMatch()) return match;
            }
        }
        run.settle(500);
    }
    return std::nullopt;
}

// Presses the first control whose accessible name or text starts with `start`.
inline bool pressStartingWith(LiveRun& run, const QString& start) {
    const auto map = run.screen();
    if (!map) return false;
    for (const MappedWidget& widget : map->widgets) {
        if (!widget.enabled || !widget.pressable || widget.rect.isEmpty()) continue;
        if (!widget.accessible.startsWith(start) && !widget.text.startsWith(start)) continue;
        run.click(widget);
        return true;
    }
    return false;
}

}  // namespace vantry::live::visitReading

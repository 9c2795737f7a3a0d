#pragma once

#include "model/SettingsChoices.h"
#include "model/Snapshot.h"
#include "platform/MemoryCondition.h"

#include <optional>
#include <string>

namespace vantry {

// The words of the menu-bar status item. A Linux tray shows a square
// picture only, so what the item would write beside its glyph (the nudge,
// or the metrics line) goes into the tooltip under the state sentence.
namespace StatusItemTexts {

// "↓N GB reclaimable" when at least 1 GB can be given back safely,
// else "CPU n% · N GB" free ("—" for a CPU reading that is missing or not a
// usable number).
std::string metricsText(const Snapshot& snapshot, std::optional<double> cpuPct);

// "↓N GB" beside the glyph, only with the nudge setting on, memory backing
// up or clogged, and at least 1 GB safely reclaimable.
std::optional<std::string> nudgeText(bool menuBarNudge, MenuState state, const Snapshot& snapshot);

// The state sentence, and " · N agent orphans" when there are orphans.
std::string toolTipText(MenuState state, int orphans);

// What the tray's tooltip shows: the state sentence, then on a second line
// the metrics line (metrics display) or the nudge (when there is one).
std::string trayToolTip(MenuState state, int orphans, MenuBarDisplay display, const std::string& metrics,
                        const std::optional<std::string>& nudge);

// The amount a snapshot offers to reclaim, for the glyph's nudge and the
// metrics line: at least 1 GB with a safe pid.
bool reclaimWorthShowing(const Snapshot& snapshot);

}  // namespace StatusItemTexts

}  // namespace vantry

#pragma once

#include "ui/Rgba.h"

#include <string_view>

namespace vantry {

// Our light and dark value of every colour name the kit's pages use. A name
// that a new page brings is added here with both values, and its ink and
// ground pairs in PaletteContrastPairs.cpp; a value changes only with those
// pairs checked again (test_ui checks every pair in both schemes).
struct PaletteEntry {
    std::string_view name;
    Rgba light;
    Rgba dark;
};

inline constexpr PaletteEntry kPaletteEntries[] = {
    {"accent-text", Rgba::hex(0x2F4AC0), Rgba::hex(0x9DB0FF)},
    {"amber", Rgba::hex(0xC96A05), Rgba::hex(0xFAB005)},
    // Filled amber buttons with white captions (the inline confirm): "amber"
    // is too light under white text in both schemes.
    {"amber-action", Rgba::hex(0xB45309), Rgba::hex(0xB45309)},
    {"amber-deep", Rgba::hex(0xB45309), Rgba::hex(0xF59F00)},
    {"amber-light", Rgba::hex(0xFCD34D), Rgba::hex(0xFFD43B)},
    {"amber-panel", Rgba::hex(0xFFF4DB), Rgba::hex(0x3A2E14)},
    {"amber-text", Rgba::hex(0x8A3B0B), Rgba::hex(0xFFD8A8)},
    {"amber-text-2", Rgba::hex(0x9A4A07), Rgba::hex(0xFFC078)},
    {"brand-1", Rgba::hex(0x5C7CFA), Rgba::hex(0x91A7FF)},
    {"brand-2", Rgba::hex(0x3B5BDB), Rgba::hex(0x546CCF)},
    {"brand-3", Rgba::hex(0x2B3A8F), Rgba::hex(0x4C6EF5)},
    {"code-preview-bg", Rgba::hex(0x1E2430), Rgba::hex(0x0F1217)},
    {"code-preview-text", Rgba::hex(0xE6EDF3), Rgba::hex(0xE6EDF3)},
    {"commit-bar-lit", Rgba::hex(0x4263EB), Rgba::hex(0x4263EB)},
    {"commit-bar-plate", Rgba::hex(0xEDF2FF), Rgba::hex(0x1F2640)},
    {"commit-bar-plate-ink", Rgba::hex(0x2F44B5), Rgba::hex(0xBAC8FF)},
    {"commit-bar-quiet", Rgba::hex(0xDCE3FF), Rgba::hex(0xD0DAFF)},
    {"commit-bar-rim", Rgba::hex(0x91A7FF), Rgba::hex(0x91A7FF)},
    {"commit-bar-shade", Rgba::hex(0x2F44B5), Rgba::hex(0x2F44B5)},
    {"coverage-1", Rgba::hex(0x3B5BDB), Rgba::hex(0x748FFC)},
    {"coverage-2", Rgba::hex(0x5C7CFA), Rgba::hex(0x5C7CFA)},
    {"coverage-3", Rgba::hex(0x91A7FF), Rgba::hex(0x4263EB)},
    {"coverage-4", Rgba::hex(0xC5D0FF), Rgba::hex(0x2F44A8)},
    {"cyan-1", Rgba::hex(0x1098AD), Rgba::hex(0x3BC9DB)},
    {"green-accent", Rgba::hex(0x2F9E44), Rgba::hex(0x51CF66)},
    {"green-chip-fill", Rgba::hex(0xDCF2E1), Rgba::hex(0x1E3826)},
    {"green-chip-ink", Rgba::hex(0x1B5E2B), Rgba::hex(0x9BEBA8)},
    {"green-solid", Rgba::hex(0x29843C), Rgba::hex(0x248636)},
    {"hairline", Rgba::hex(0xD9DEE5), Rgba::hex(0x353B44)},
    {"ink-body", Rgba::hex(0x1F2933), Rgba::hex(0xE4E8EE)},
    {"ink-label", Rgba::hex(0x111827), Rgba::hex(0xF3F4F6)},
    {"ink-muted", Rgba::hex(0x56606D), Rgba::hex(0xA2ACB9)},
    {"ink-primary", Rgba::hex(0x111827), Rgba::hex(0xF3F4F6)},
    {"ink-secondary", Rgba::hex(0x4A5462), Rgba::hex(0xB4BCC8)},
    {"metric-backup", Rgba::hex(0x2B8A3E), Rgba::hex(0x51CF66)},
    {"metric-network", Rgba::hex(0x0D8DA2), Rgba::hex(0x0D8DA2)},
    {"metric-slate", Rgba::hex(0x6F8298), Rgba::hex(0x6F8298)},
    {"metric-sleep", Rgba::hex(0x5B3CC4), Rgba::hex(0xBBA6FD)},
    {"metric-speed", Rgba::hex(0x7048E8), Rgba::hex(0x9775FA)},
    {"metric-storage", Rgba::hex(0x5576F6), Rgba::hex(0x5576F6)},
    {"metric-temperature", Rgba::hex(0xE44B10), Rgba::hex(0xE44B10)},
    {"overview-ground-1", Rgba::hex(0xF2F5FB), Rgba::hex(0x171B22)},
    {"overview-ground-2", Rgba::hex(0xEEF2FA), Rgba::hex(0x191D25)},
    {"overview-ground-3", Rgba::hex(0xF5F2FB), Rgba::hex(0x1C1A24)},
    {"red", Rgba::hex(0xE03131), Rgba::hex(0xFF6B6B)},
    {"red-deep", Rgba::hex(0xC92A2A), Rgba::hex(0xD73838)},
    {"red-permanent", Rgba::hex(0xA61E1E), Rgba::hex(0xFF8787)},
    {"red-text", Rgba::hex(0xB42318), Rgba::hex(0xFFA8A8)},
    {"scan-plate-ground", Rgba::hex(0xF5F7FF), Rgba::hex(0x171C2C)},
    {"scan-plate-ink", Rgba::hex(0x26337F), Rgba::hex(0xC5D0FF)},
    {"scan-plate-lit", Rgba::hex(0x748FFC), Rgba::hex(0x748FFC)},
    {"scan-plate-pale", Rgba::hex(0xE7ECFF), Rgba::hex(0x26304F)},
    {"surface-card", Rgba::hex(0xFFFFFF), Rgba::hex(0x1D2127)},
    {"surface-fill", Rgba::hex(0xE7EBF0), Rgba::hex(0x2C3139)},
    {"surface-floor", Rgba::hex(0xF3F5F8), Rgba::hex(0x14171C)},
    {"surface-panel", Rgba::hex(0xF9FAFB), Rgba::hex(0x22262D)},
    {"surface-panel-2", Rgba::hex(0xECEFF3), Rgba::hex(0x2A2F37)},
    {"surface-raised", Rgba::hex(0xFFFFFF), Rgba::hex(0x262B32)},
    {"surface-tile", Rgba::hex(0xF1F4F8), Rgba::hex(0x20242A)},
    {"surface-well", Rgba::hex(0xEDF0F4), Rgba::hex(0x181B20)},
    {"teal", Rgba::hex(0x0C8599), Rgba::hex(0x22B8CF)},
    {"teal-2", Rgba::hex(0x0B6E80), Rgba::hex(0x66D9E8)},
    {"violet", Rgba::hex(0x7048E8), Rgba::hex(0x9775FA)},
    {"violet-panel", Rgba::hex(0xF1ECFF), Rgba::hex(0x2C2346)},
    {"violet-text", Rgba::hex(0x5B3CC4), Rgba::hex(0xBBA6FD)},
    {"wash-build-teal", Rgba::hex(0xE6F6F8), Rgba::hex(0x15323A)},
    // The overview cards, the digest's and the popover's. A paper card is
    // white in light and dark in dark, its text ("widget-ink") the other
    // way round; an ink card is the darkest card in both schemes, under
    // "widget-ink-body". In light the ink card's ground is the paper's text
    // colour; in dark the two differ, and "widget-ink-deep" is the dark ink
    // of both schemes: that ground, and the label set on a tone's fill (a
    // ledger segment, a live verb). The tones a card draws on both grounds
    // ("metric-storage", "-network", "-temperature", "-slate", "widget-blue",
    // "widget-magenta") are mid-tones chosen against every card ground at
    // once; the "-paper" and "-ink" names are a tone's colour on that ground
    // (not grounds themselves).
    {"widget-accent-paper", Rgba::hex(0x6741D9), Rgba::hex(0x8B6CF0)},
    {"widget-amber-ink", Rgba::hex(0xFAB005), Rgba::hex(0xFAB005)},
    {"widget-amber-paper", Rgba::hex(0xB06A00), Rgba::hex(0xB06A00)},
    {"widget-battery-ink", Rgba::hex(0x51CF66), Rgba::hex(0x51CF66)},
    {"widget-battery-paper", Rgba::hex(0x2B8A3E), Rgba::hex(0x2B8A3E)},
    {"widget-blue", Rgba::hex(0x1D83DE), Rgba::hex(0x1D83DE)},
    {"widget-ink", Rgba::hex(0x12151A), Rgba::hex(0xE4E8EE)},
    {"widget-ink-body", Rgba::hex(0xE6EAF0), Rgba::hex(0xE6EAF0)},
    {"widget-ink-deep", Rgba::hex(0x12151A), Rgba::hex(0x0E1115)},
    {"widget-magenta", Rgba::hex(0xDC4A7D), Rgba::hex(0xDC4A7D)},
    {"widget-paper", Rgba::hex(0xFFFFFF), Rgba::hex(0x1D2127)},
    {"widget-tile-violet", Rgba::hex(0x7048E8), Rgba::hex(0x7950F2)},
    {"white", Rgba::hex(0xFFFFFF), Rgba::hex(0xFFFFFF)},
    {"black", Rgba::hex(0x000000), Rgba::hex(0x000000)},
    {"clear", Rgba::hex(0x000000, 0), Rgba::hex(0x000000, 0)},
};

}  // namespace vantry

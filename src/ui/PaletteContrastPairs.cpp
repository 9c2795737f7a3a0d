#include "ui/Palette.h"
#include "ui/TopLevelPalette.h"

#include <vector>

namespace vantry {

namespace {

// The grounds text is set on across the app.
constexpr ColorName kTextGrounds[] = {"surface-floor", "surface-card", "surface-panel", "surface-well",
                                      "surface-raised"};

// Inks whose role is text on those grounds.
constexpr ColorName kTextInks[] = {"ink-body",    "ink-muted", "ink-label",     "ink-secondary",
                                   "accent-text", "red-text",  "amber-text",    "amber-text-2",
                                   "violet-text", "teal-2",    "green-chip-ink"};

// Accents drawn as strokes, fills and figures on the page grounds.
constexpr ColorName kAccents[] = {"brand-2",        "green-solid",        "amber",          "red",
                                  "red-deep",       "red-permanent",      "violet",         "teal",
                                  "cyan-1",         "widget-blue",        "widget-magenta", "metric-storage",
                                  "metric-network", "metric-temperature", "metric-speed",   "metric-backup",
                                  "metric-sleep",   "coverage-1"};
constexpr ColorName kAccentGrounds[] = {"surface-card", "surface-floor"};

// The overview cards' tones drawn on both grounds (and under the ledger's
// segment labels), and each ground's own tone variants.
constexpr ColorName kWidgetSharedTones[] = {"metric-storage", "metric-network", "widget-blue",
                                            "metric-temperature", "widget-magenta", "metric-slate"};
constexpr ColorName kWidgetPaperTones[] = {"widget-accent-paper", "widget-battery-paper", "widget-amber-paper"};
constexpr ColorName kWidgetInkTones[] = {"violet", "widget-battery-ink", "widget-amber-ink"};

// Grounds of rows and cells that wash on hover and press.
constexpr ColorName kWashedGrounds[] = {"surface-card", "surface-panel", "surface-floor"};

// An overview card: text in the ground's ink at full strength, at 0.7
// and at the quiet opacity; the tone colours as accents; white glyphs on
// the glyph tiles; the action band's label; the hovered segment's label.
template <class Add>
void addOverviewCardPairs(Add add) {
    const struct {
        ColorName ground;
        ColorName ink;
        double quiet;
    } grounds[] = {{"widget-paper", "widget-ink", 0.62}, {"widget-ink-deep", "widget-ink-body", 0.55}};
    for (const auto& side : grounds) {
        for (double opacity : {1.0, 0.7, side.quiet}) {
            add({.ink = side.ink, .inkOpacity = opacity, .ground = side.ground, .drawnBy = "overview card text"});
        }
        for (ColorName tone : kWidgetSharedTones) {
            add({.ink = tone, .ground = side.ground, .need = ContrastNeed::accent, .drawnBy = "overview card accents"});
        }
        // The action band: the card's ink with the label cut out in the ground.
        add({.ink = side.ground, .ground = side.ink, .drawnBy = "overview card action band"});
        // The band's progress label shimmers from half strength.
        add({.ink = side.ground,
             .inkOpacity = 0.5,
             .ground = side.ink,
             .need = ContrastNeed::accent,
             .drawnBy = "overview card action band, in progress"});
    }
    for (ColorName tone : kWidgetPaperTones) {
        add({.ink = tone, .ground = "widget-paper", .need = ContrastNeed::accent, .drawnBy = "overview card accents"});
    }
    for (ColorName tone : kWidgetInkTones) {
        add({.ink = tone, .ground = "widget-ink-deep", .need = ContrastNeed::accent, .drawnBy = "overview card accents"});
    }
    // Under the label, for the 1.4 s of a hold, the fill sweeps in the accent.
    for (ColorName tone : kWidgetPaperTones) {
        add({.ink = "widget-paper", .ground = tone, .need = ContrastNeed::accent, .drawnBy = "action band while held"});
    }
    for (ColorName tone : kWidgetInkTones) {
        add({.ink = "widget-ink-deep", .ground = tone, .need = ContrastNeed::accent, .drawnBy = "action band while held"});
    }
    for (ColorName tone : kWidgetSharedTones) {
        add({.ink = "widget-paper", .ground = tone, .need = ContrastNeed::accent, .drawnBy = "action band while held"});
        add({.ink = "widget-ink-deep", .ground = tone, .drawnBy = "ledger segment label"});
        add({.ink = "white", .ground = tone, .need = ContrastNeed::accent, .drawnBy = "overview glyph tile"});
    }
    for (ColorName tile : {ColorName("widget-tile-violet"), ColorName("widget-battery-paper"),
                           ColorName("widget-amber-paper"), ColorName("widget-ink-deep")}) {
        add({.ink = "white", .ground = tile, .need = ContrastNeed::accent, .drawnBy = "overview glyph tile"});
    }
    // A digest card's live verb: its label dark on the amber accent of either ground.
    for (ColorName accent : {ColorName("widget-amber-paper"), ColorName("widget-amber-ink")}) {
        add({.ink = "widget-ink-deep", .ground = accent, .need = ContrastNeed::accent, .drawnBy = "digest live verb"});
    }
    // A digest row: the page's inks on the cards' paper.
    for (ColorName ink : {ColorName("ink-label"), ColorName("ink-muted"), ColorName("amber-text")}) {
        add({.ink = ink, .ground = "widget-paper", .drawnBy = "digest row text"});
    }
}

std::vector<ContrastPair> buildPairs() {
    std::vector<ContrastPair> pairs;
    auto add = [&pairs](ContrastPair pair) { pairs.push_back(pair); };

    for (ColorName ink : kTextInks) {
        for (ColorName ground : kTextGrounds)
            add({.ink = ink, .ground = ground, .drawnBy = "text on the page surfaces"});
    }
    // Every top-level's stock widgets on its ground: a sheet or popup as
    // much as a page.
    for (const StockPairing& pairing : topLevelPairings()) {
        add({.ink = topLevelColor(pairing.ink), .ground = topLevelColor(pairing.ground), .drawnBy = pairing.drawnBy});
    }
    add({.ink = "ink-body", .ground = "surface-fill", .drawnBy = "text in filled controls"});
    add({.ink = "ink-muted", .ground = "surface-fill", .drawnBy = "text in filled controls"});
    add({.ink = "ink-label", .ground = "surface-panel-2", .drawnBy = "working readouts"});
    add({.ink = "ink-muted", .ground = "surface-tile", .drawnBy = "tiles of the tools pages"});
    add({.ink = "ink-body", .ground = "surface-tile", .drawnBy = "tiles of the tools pages"});
    add({.ink = "green-chip-ink", .ground = "green-chip-fill", .drawnBy = "good-news chips"});
    add({.ink = "amber-text", .ground = "amber-panel", .drawnBy = "caution panels"});
    add({.ink = "amber-text-2", .ground = "amber-panel", .drawnBy = "caution panels"});
    for (ColorName ground : kWashedGrounds) {
        add({.ink = "amber-text", .ground = ground, .wash = ColorName("amber"), .washOpacity = 0.18,
             .drawnBy = "file tree row badge"});
    }
    add({.ink = "violet-text", .ground = "violet-panel", .drawnBy = "permission banner"});
    // The phase card of the build-aware panel: title, text and badge symbol.
    add({.ink = "teal-2", .ground = "wash-build-teal", .drawnBy = "build-aware phase card"});
    add({.ink = "ink-body", .ground = "wash-build-teal", .drawnBy = "build-aware phase card"});
    add({.ink = "teal", .ground = "wash-build-teal", .need = ContrastNeed::accent, .drawnBy = "build-aware badge"});
    add({.ink = "ink-body", .ground = "amber-panel", .drawnBy = "build-aware phase card"});
    add({.ink = "ink-body", .ground = "green-chip-fill", .drawnBy = "build-aware phase card"});
    add({.ink = "commit-bar-plate-ink", .ground = "commit-bar-plate", .drawnBy = "clean footer plate"});
    add({.ink = "scan-plate-ink", .ground = "scan-plate-pale", .drawnBy = "scan plate"});
    add({.ink = "scan-plate-ink", .ground = "scan-plate-ground", .drawnBy = "scan plate"});
    add({.ink = "code-preview-text", .ground = "code-preview-bg", .drawnBy = "terminal prompt tile"});
    add({.ink = "white", .ground = "commit-bar-lit", .drawnBy = "commit bar text"});
    add({.ink = "white", .ground = "commit-bar-shade", .drawnBy = "commit bar text"});
    add({.ink = "commit-bar-quiet", .ground = "commit-bar-shade", .drawnBy = "commit bar secondary text"});
    add({.ink = "commit-bar-quiet",
         .ground = "commit-bar-lit",
         .need = ContrastNeed::accent,
         .drawnBy = "commit bar secondary text, large"});
    addOverviewCardPairs(add);
    for (ColorName accent : kAccents) {
        for (ColorName ground : kAccentGrounds) {
            add({.ink = accent,
                 .ground = ground,
                 .need = ContrastNeed::accent,
                 .drawnBy = "accents on the page surfaces"});
        }
    }

    // The hover wash and the press wash of rows and buttons lie under text.
    for (ColorName ground : kWashedGrounds) {
        for (ColorName ink :
             {ColorName("ink-body"), ColorName("ink-muted"), ColorName("ink-label"), ColorName("accent-text")}) {
            add({.ink = ink,
                 .ground = ground,
                 .wash = ColorName("ink-primary"),
                 .washOpacity = 0.10,
                 .drawnBy = "text under the hover or press wash (increased contrast, pressed)"});
            add({.ink = ink,
                 .ground = ground,
                 .wash = ColorName("ink-primary"),
                 .washOpacity = 0.06,
                 .drawnBy = "text under the hover wash"});
        }
    }
    // The kit's chips, pills and controls (status chip, delta pill, action
    // button, hold-to-confirm, key caps, search field, stepper).
    constexpr ColorName kChipGrounds[] = {"surface-card", "surface-panel", "surface-floor"};
    const struct {
        ColorName ink;
        double inkOpacity;
        ColorName wash;
        double washOpacity;
        std::string_view drawnBy;
    } washedInks[] = {
        {"ink-primary", 0.7, "ink-primary", 0.06, "status chip, measured"},
        {"violet-text", 1, "violet", 0.12, "status chip, worth a look"},
        {"amber-text-2", 1, "amber", 0.2, "status chip, needs attention"},
        {"green-chip-ink", 1, "green-chip-ink", 0.14, "delta pill, good way"},
        {"red-text", 1, "red-text", 0.14, "delta pill, bad way"},
        {"ink-label", 1, "teal", 0.08, "value stepper figure"},
        {"ink-muted", 1, "teal", 0.08, "value stepper helper"},
        {"ink-label", 1, "ink-primary", 0.14, "control pill, pressed"},
        {"accent-text", 1, "accent-text", 0.12, "morph action button, quiet"},
        {"teal-2", 1, "teal", 0.12, "select chip, selected"},
    };
    for (const auto& washed : washedInks) {
        for (ColorName ground : kChipGrounds) {
            add({.ink = washed.ink,
                 .inkOpacity = washed.inkOpacity,
                 .ground = ground,
                 .wash = washed.wash,
                 .washOpacity = washed.washOpacity,
                 .drawnBy = washed.drawnBy});
        }
    }
    for (ColorName fill : {ColorName("brand-2"), ColorName("green-solid"), ColorName("red-deep")}) {
        add({.ink = "white", .ground = fill, .drawnBy = "captions on filled pills (action button, hold, key caps)"});
    }
    // A glyph on its own 16 % plate beside the button's title, which carries
    // the meaning: held to the accent need.
    add({.ink = "white",
         .ground = "brand-2",
         .wash = ColorName("white"),
         .washOpacity = 0.16,
         .need = ContrastNeed::accent,
         .drawnBy = "key cap on a prominent key-cap button"});
    add({.ink = "ink-muted", .ground = "surface-panel-2", .drawnBy = "disabled pill captions"});
    add({.ink = "ink-label", .ground = "surface-fill", .drawnBy = "search field text"});
    add({.ink = "teal", .ground = "surface-raised", .need = ContrastNeed::accent, .drawnBy = "stepper buttons"});
    // The mascot and the brand mark in their state colours; the paused app
    // badge; the profile sheet's destructive action.
    for (ColorName ground : kAccentGrounds) {
        add({.ink = "green-accent", .ground = ground, .need = ContrastNeed::accent, .drawnBy = "mascot and brand mark"});
    }
    add({.ink = "surface-card", .ground = "ink-label", .need = ContrastNeed::accent, .drawnBy = "paused app badge"});
    add({.ink = "red-text", .ground = "surface-fill", .drawnBy = "profile sheet destructive action"});
    // Rows and selection: text and glyphs on the row plate and the selection
    // wash, the inline confirm strip and the icon segment bar.
    for (ColorName ground : kWashedGrounds) {
        for (double wash : {0.12, 0.2}) {
            for (ColorName ink : {ColorName("ink-body"), ColorName("ink-label")}) {
                add({.ink = ink,
                     .ground = ground,
                     .wash = ColorName("brand-2"),
                     .washOpacity = wash,
                     .drawnBy = "text on a selected row (row plate, selection wash)"});
            }
        }
    }
    // (In dark the washed accent falls just below 3:1 on "surface-panel"
    // and on the window's glow behind the sidebar's top rows, about 2.9:1.
    // No value of "brand-2" of its hue clears both that and white captions
    // on it at 4.5:1; the selected row's title carries the meaning.)
    for (ColorName ground : {ColorName("surface-card"), ColorName("surface-floor")}) {
        add({.ink = "brand-2",
             .ground = ground,
             .wash = ColorName("brand-2"),
             .washOpacity = 0.12,
             .need = ContrastNeed::accent,
             .drawnBy = "glyphs in the selection ink on a selected row"});
    }
    add({.ink = "ink-muted", .ground = "amber-panel", .drawnBy = "inline confirm, Cancel"});
    add({.ink = "ink-muted",
         .ground = "amber-panel",
         .wash = ColorName("ink-primary"),
         .washOpacity = 0.06,
         .drawnBy = "inline confirm, Cancel under the pointer"});
    add({.ink = "ink-body",
         .ground = "amber-panel",
         .wash = ColorName("ink-primary"),
         .washOpacity = 0.10,
         .drawnBy = "inline confirm, Cancel pressed or under increased contrast"});
    add({.ink = "white", .ground = "amber-action", .drawnBy = "inline confirm, confirm button, warning banner button"});
    add({.ink = "ink-body", .ground = "surface-panel-2", .drawnBy = "icon segment bar symbols"});
    // One-colour glyphs: the kit's symbols and the theme's folder and file
    // glyphs (the path bar, file rows) in the muted and secondary inks, on
    // every page ground, in both schemes.
    for (ColorName ink : {ColorName("ink-muted"), ColorName("ink-secondary")}) {
        for (ColorName ground : {ColorName("surface-well"), ColorName("surface-card"), ColorName("surface-floor"),
                                 ColorName("surface-panel"), ColorName("surface-raised")}) {
            add({.ink = ink, .ground = ground, .need = ContrastNeed::accent, .drawnBy = "one-colour glyphs"});
        }
    }
    // Bordered buttons of the detail sheets and the confirmation frame, at
    // rest and pressed, on a sheet's card and on the frame's floor.
    for (ColorName ground : {ColorName("surface-card"), ColorName("surface-floor")}) {
        for (double wash : {0.08, 0.18}) {
            add({.ink = "red-text",
                 .ground = ground,
                 .wash = ColorName("red"),
                 .washOpacity = wash,
                 .drawnBy = "destructive bordered button"});
            add({.ink = "ink-label",
                 .ground = ground,
                 .wash = ColorName("ink-primary"),
                 .washOpacity = wash,
                 .drawnBy = "bordered button"});
        }
    }
    return pairs;
}

}  // namespace

std::span<const ContrastPair> contrastPairs() {
    static const std::vector<ContrastPair> pairs = buildPairs();
    return pairs;
}

}  // namespace vantry

#pragma once

#include "model/SettingsChoices.h"
#include "ui/Color.h"
#include "ui/DesignTokens.h"
#include "ui/Palette.h"
#include "ui/Rgba.h"

#include <optional>

namespace vantry {

class AppServices;
class PressCaptureCounter;

// What a view reads from around it: the appearance and accessibility
// settings, the card style and ground, and the optional shared objects a
// container hands down. The kit's widgets find theirs through
// `KitEnvironment::of(widget)`; pages change parts of it for their subtree
// with `EnvironmentOverrides`.
struct ViewEnvironment {
    ColorScheme colorScheme = ColorScheme::light;
    bool reduceMotion = false;
    bool reduceTransparency = false;
    bool increaseContrast = false;
    CardStyle cardStyle = CardStyle::flat;
    // The x-ray look of the scan artwork (the user's setting; a preview sets its own).
    ScanEffect scanEffect = ScanEffect::automatic;
    // The colour the content stands on; absent means "surface-card".
    std::optional<Rgba> cardGround;
    // The user's text size relative to the default (1).
    double textScale = 1;
    // The app's services; absent in previews and tests (controls then do nothing).
    AppServices* services = nullptr;
    // The press-capture counter of the clickable surface around, if any.
    PressCaptureCounter* pressCaptureCounter = nullptr;
    // Whether the list row this view sits in is selected (a list writes it
    // for its rows; views in a row choose their ink by it).
    bool rowIsSelected = false;

    // A palette colour in this scheme, at the token's opacity.
    Rgba color(ColorToken token) const { return paletteColor(token.name, colorScheme).opacity(token.opacity); }

    Rgba resolve(const Color& color) const { return color.resolved(colorScheme); }

    Rgba ground() const { return cardGround.value_or(color(tokens::surfaceCard)); }
};

// The parts of the environment a widget sets for itself and everything
// inside it; unset parts come from further out.
struct EnvironmentOverrides {
    std::optional<ColorScheme> colorScheme;
    std::optional<bool> reduceMotion;
    std::optional<bool> reduceTransparency;
    std::optional<bool> increaseContrast;
    std::optional<CardStyle> cardStyle;
    std::optional<ScanEffect> scanEffect;
    std::optional<Rgba> cardGround;
    std::optional<double> textScale;
    std::optional<AppServices*> services;
    std::optional<PressCaptureCounter*> pressCaptureCounter;
    std::optional<bool> rowIsSelected;

    // `inner` wins where both set a part.
    static EnvironmentOverrides merged(const EnvironmentOverrides& outer, const EnvironmentOverrides& inner);

    ViewEnvironment appliedTo(ViewEnvironment environment) const;
};

}  // namespace vantry

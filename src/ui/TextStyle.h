#pragma once

namespace vantry {

// The named text styles, in pixels: the sizes the pages are designed at
// (the platform's points are these pixels).
enum class TextStyle { largeTitle, title, title2, title3, headline, body, callout, subheadline, footnote, caption };

enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };

// Monospaced sets every glyph on one advance; the kit's figures that change
// in place are set with tabular digits whatever the design.
enum class FontDesign { standard, monospaced };

// A font as the kit asks for it: pixel size, weight and design.
struct FontSpec {
    double pixelSize = 13;
    FontWeight weight = FontWeight::regular;
    FontDesign design = FontDesign::standard;
    bool tabularDigits = false;

    constexpr FontSpec weighted(FontWeight w) const { return {pixelSize, w, design, tabularDigits}; }
    constexpr FontSpec monospacedDigits() const { return {pixelSize, weight, design, true}; }

    friend constexpr bool operator==(const FontSpec&, const FontSpec&) = default;
};

// The style's size at the default text size, and its own weight (headline
// is semibold, every other style regular).
constexpr double pixelSize(TextStyle style) {
    switch (style) {
        case TextStyle::largeTitle: return 26;
        case TextStyle::title: return 22;
        case TextStyle::title2: return 17;
        case TextStyle::title3: return 15;
        case TextStyle::headline: return 13;
        case TextStyle::body: return 13;
        case TextStyle::callout: return 12;
        case TextStyle::subheadline: return 11;
        case TextStyle::footnote: return 10;
        case TextStyle::caption: return 10;
    }
    return 13;
}

constexpr FontSpec styleFont(TextStyle style) {
    return {pixelSize(style), style == TextStyle::headline ? FontWeight::semibold : FontWeight::regular};
}
constexpr FontSpec styleFont(TextStyle style, FontWeight weight) {
    return {pixelSize(style), weight};
}

// A fixed size that follows the user's text size in step with the text
// style its band belongs to (strict "less than" bounds, in this order):
// below 10.5 footnote, below 11.75 subheadline, below 12.75 callout, below
// 14 body, below 16 title 3, below 19 title 2, below 24 title, else (and for
// a size that is not a number) large title.
TextStyle scaledTextStyle(double baseSize);

// The size drawn for `baseSize` when the user's text size scales its style
// by `textScale` (1 at the default text size).
double scaledPixelSize(double baseSize, double textScale);

}  // namespace vantry

#pragma once

namespace vantry {

// How the digest's page header folds as the page scrolls, from how far it
// has scrolled: t = travelled ÷ 80 with the ask band, ÷ 44 without,
// clamped to 0...1 (a negative or undefined quotient counts as 0). Every
// size of the header is arithmetic on t; nothing else is read.
struct DocketHeaderCollapse {
    double t = 0;
    double quotient = 0;  // unclamped, for the one-line rule
    double askFraction = 0;

    static DocketHeaderCollapse of(double travelled, bool asksAbout);

    double paddingAbove() const { return 12 * t; }
    double paddingBelow() const { return 22 - 8 * t; }
    double greetingHeight() const { return 30 * (1 - t); }
    double greetingOpacity() const;
    double verdictGap() const { return 14 * (1 - t); }
    double verdictSize() const { return 34 - 15 * t; }
    double verdictTracking() const { return verdictSize() * -0.021; }
    double verdictLineSpacing() const { return 8 - 2 * t; }
    // Above 0.6 the verdict is one line cut at its tail.
    bool verdictOnOneLine() const { return quotient > 0.6; }
    // Opaque after 12 of scrolling.
    static double scrimOpacity(double travelled);
};

}  // namespace vantry

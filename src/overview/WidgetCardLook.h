#pragma once

#include "model/WidgetSize.h"
#include "overview/WidgetState.h"
#include "overview/WidgetTone.h"
#include "ui/Palette.h"
#include "ui/Rgba.h"

namespace vantry {

// What a card tells everything drawn inside it: its ground, tone, state and
// span, and what follows from them. Outside any card a part reads the
// defaults: paper, standard, resting, one column by one row.
struct WidgetCardLook {
    WidgetGround ground = WidgetGround::paper;
    WidgetTone tone = WidgetTone::standard;
    WidgetState state = WidgetState::resting;
    BentoSpan span;

    // More than one column.
    bool wide() const { return span.columns > 1; }
    // The tone's colour on the ground.
    ColorName accent() const { return toneColor(tone, ground); }
    // The card's fill, and the text colour on it.
    ColorName groundColor() const { return paper() ? ColorName("widget-paper") : ColorName("widget-ink-deep"); }
    ColorName ink() const { return paper() ? ColorName("widget-ink") : ColorName("widget-ink-body"); }
    // Secondary texts; tracks, empty cells and faint fills.
    double quietOpacity() const { return paper() ? 0.62 : 0.55; }
    double veilOpacity() const { return paper() ? 0.09 : 0.075; }
    // Parts that fade while the board is arranged draw at one third.
    double arrangingOpacity() const { return state == WidgetState::arranging ? 1.0 / 3.0 : 1.0; }

    friend bool operator==(const WidgetCardLook&, const WidgetCardLook&) = default;

private:
    bool paper() const { return ground == WidgetGround::paper; }
};

// A colour as a card part names it, resolved against the card it is in.
struct WidgetInk {
    enum class Kind { ink, quiet, veil, accent, ground, tone, named, fixed };
    Kind kind = Kind::ink;
    double opacity = 1;
    WidgetTone tone = WidgetTone::standard;  // tone only
    ColorName name = "widget-ink";           // named only
    Rgba rgba;                               // fixed only (an identity colour)

    static WidgetInk ink(double opacity = 1) { return {Kind::ink, opacity}; }
    static WidgetInk quiet() { return {Kind::quiet}; }
    static WidgetInk veil() { return {Kind::veil}; }
    static WidgetInk accent(double opacity = 1) { return {Kind::accent, opacity}; }
    static WidgetInk ground(double opacity = 1) { return {Kind::ground, opacity}; }
    static WidgetInk ofTone(WidgetTone tone, double opacity = 1) { return {Kind::tone, opacity, tone}; }
    static WidgetInk named(ColorName name, double opacity = 1) { return {Kind::named, opacity, {}, name}; }
    static WidgetInk fixed(Rgba rgba) { return {Kind::fixed, 1, {}, "widget-ink", rgba}; }

    Rgba resolve(const WidgetCardLook& look, ColorScheme scheme) const;

    friend bool operator==(const WidgetInk&, const WidgetInk&) = default;
};

// The soft glow behind a card's content. Every widget carries one but the
// awake, Wi-Fi, network and this-computer cards.
bool carriesGlow(BentoWidget widget);

// The glow's stop opacities by tone: on paper one tone gradient (a at its
// centre, b midway); on ink a white one (c, d) under a tone one (e, f).
struct EmberOpacities {
    double a, b, c, d, e, f;
    friend bool operator==(const EmberOpacities&, const EmberOpacities&) = default;
};
EmberOpacities emberOpacities(WidgetTone tone);

}  // namespace vantry

#include "ui/ViewEnvironment.h"

namespace vantry {

namespace {

template <class T>
void take(std::optional<T>& into, const std::optional<T>& from) {
    if (from) into = from;
}

}  // namespace

EnvironmentOverrides EnvironmentOverrides::merged(const EnvironmentOverrides& outer,
                                                  const EnvironmentOverrides& inner) {
    EnvironmentOverrides out = outer;
    take(out.colorScheme, inner.colorScheme);
    take(out.reduceMotion, inner.reduceMotion);
    take(out.reduceTransparency, inner.reduceTransparency);
    take(out.increaseContrast, inner.increaseContrast);
    take(out.cardStyle, inner.cardStyle);
    take(out.scanEffect, inner.scanEffect);
    take(out.cardGround, inner.cardGround);
    take(out.textScale, inner.textScale);
    take(out.services, inner.services);
    take(out.pressCaptureCounter, inner.pressCaptureCounter);
    take(out.rowIsSelected, inner.rowIsSelected);
    return out;
}

ViewEnvironment EnvironmentOverrides::appliedTo(ViewEnvironment environment) const {
    if (colorScheme) environment.colorScheme = *colorScheme;
    if (reduceMotion) environment.reduceMotion = *reduceMotion;
    if (reduceTransparency) environment.reduceTransparency = *reduceTransparency;
    if (increaseContrast) environment.increaseContrast = *increaseContrast;
    if (cardStyle) environment.cardStyle = *cardStyle;
    if (scanEffect) environment.scanEffect = *scanEffect;
    if (cardGround) environment.cardGround = *cardGround;
    if (textScale) environment.textScale = *textScale;
    if (services) environment.services = *services;
    if (pressCaptureCounter) environment.pressCaptureCounter = *pressCaptureCounter;
    if (rowIsSelected) environment.rowIsSelected = *rowIsSelected;
    return environment;
}

}  // namespace vantry

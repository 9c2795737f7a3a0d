#include "ui/LoopEffectLook.h"

namespace vantry {

EffectLook EffectLook::mix(const EffectLook& from, const EffectLook& to, double t) {
    return {from.opacity + (to.opacity - from.opacity) * t, from.offsetY + (to.offsetY - from.offsetY) * t,
            from.scale + (to.scale - from.scale) * t};
}

double LoopEffectLook::halfCycle() const {
    switch (kind) {
        case Kind::breathe:
        case Kind::glow: return period;
        case Kind::plungeBounce: return kBounceHalfCycle;
        case Kind::livePulse: return kPulseHalfCycle;
    }
    return period;
}

EffectLook LoopEffectLook::look(bool state) const {
    switch (kind) {
        case Kind::breathe: return {1, 0, state ? to : 1};
        case Kind::plungeBounce: return {1, state ? -kBounce : kBounce, 1};
        case Kind::livePulse: return state ? EffectLook{1, 0, to} : EffectLook{dim, 0, 1};
        case Kind::glow: return state ? EffectLook{0.68, 0, 1.13} : EffectLook{0.35, 0, 1};
    }
    return {};
}

EffectLook LoopEffectLook::stillLook() const {
    if (kind == Kind::glow) return {0.5, 0, 1.05};
    return {};
}

}  // namespace vantry

#include "ui/MascotLook.h"

#include "base/CountWording.h"

namespace vantry {

MascotLook MascotLook::of(MenuState state) {
    switch (state) {
    case MenuState::flowing: return {tokens::greenAccent, Motion::breathing, 4.6, "Vantry: flowing freely"};
    case MenuState::backingUp: return {tokens::amber, Motion::breathing, 2.4, "Vantry: memory backing up"};
    case MenuState::clogged: return {tokens::red, Motion::breathing, 1.3, "Vantry: clogged — swapping to disk"};
    case MenuState::plunging: return {tokens::cyan1, Motion::bobbing, 0, "Vantry: plunging — freeing space"};
    case MenuState::paused: return {tokens::white.at(0.6), Motion::still, 0, "Vantry: paused — Autopilot snoozed"};
    }
    return {tokens::greenAccent, Motion::still, 0, ""};
}

std::string MascotLook::glyphDescription(MenuState state, int orphans) {
    std::string text(of(state).sentence);
    if (orphans >= 1) text += formatCountMessage("{count, plural, one { · # agent orphan} other { · # agent orphans}}", orphans);
    return text;
}

}  // namespace vantry

#include "ui/MotionTransaction.h"

namespace vantry {

namespace {

struct Current {
    bool open = false;
    std::optional<AnimationSpec> animation;
};

Current& current() {
    thread_local Current state;
    return state;
}

}  // namespace

std::optional<AnimationSpec> MotionTransaction::current() {
    return vantry::current().open ? vantry::current().animation : std::nullopt;
}

MotionTransaction::Scope::Scope(std::optional<AnimationSpec> animation) {
    Current& state = vantry::current();
    hadSaved_ = state.open;
    saved_ = state.animation;
    state.open = true;
    state.animation = animation;
}

MotionTransaction::Scope::~Scope() {
    Current& state = vantry::current();
    state.open = hadSaved_;
    state.animation = saved_;
}

}  // namespace vantry

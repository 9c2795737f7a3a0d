#pragma once

#include "ui/AnimationSpec.h"

#include <optional>

namespace vantry {

// The animation that state changes made right now should move with. Widgets
// have no implicit animation, so a change that arrives while a transaction
// is open (the state object's signal reaches the view directly, inside the
// body of `AnimatedMotion::animate`) asks `current()` and animates with it;
// a change outside any transaction is applied at once. Main thread only.
class MotionTransaction {
public:
    // The innermost open transaction's animation, if any.
    static std::optional<AnimationSpec> current();

    // Opens a transaction for the lifetime of the scope; nested scopes win
    // while they are open.
    class Scope {
    public:
        explicit Scope(std::optional<AnimationSpec> animation);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::optional<AnimationSpec> saved_;
        bool hadSaved_ = false;
    };
};

}  // namespace vantry

#pragma once

#include "ui/views/KitEnvironment.h"

#include <QEvent>

namespace vantry {

// A view that takes its services from its environment: it asks again
// whenever that environment may have changed, since the app can hand a
// page new services or move it into another window.
template <class Base>
class FollowsEnvironment : public Base {
public:
    using Base::Base;

protected:
    // Takes the services the environment offers now; keeps what it follows
    // when they are the same.
    virtual void watchServices() = 0;

    bool event(QEvent* event) override {
        if (KitEnvironment::changedFor(event)) watchServices();
        return Base::event(event);
    }
};

}  // namespace vantry

#include "app/QuitDeferral.h"

namespace vantry {

QuitDeferral::Reply QuitDeferral::requestQuit() {
    if (batches_ < 1) return Reply::now;
    held_ = true;
    return Reply::later;
}

bool QuitDeferral::endBatch() {
    if (batches_ > 0) --batches_;
    if (batches_ > 0 || !held_) return false;
    held_ = false;
    return true;
}

bool QuitDeferral::releaseHeldQuit() {
    if (!held_) return false;
    held_ = false;
    return true;
}

}  // namespace vantry

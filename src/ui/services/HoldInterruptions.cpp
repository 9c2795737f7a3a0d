#include "ui/services/HoldInterruptions.h"

namespace vantry {

HoldInterruptions& HoldInterruptions::shared() {
    static HoldInterruptions interruptions;
    return interruptions;
}

void HoldInterruptions::interrupt(Reason reason) {
    emit interrupted(reason);
}

}  // namespace vantry

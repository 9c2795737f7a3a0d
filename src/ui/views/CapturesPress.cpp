/*
 * Turns hover events on a control into one hold on the press counter around it. Entering takes the
 * hold; leaving, hiding or destruction gives it back.
 */
#include "ui/views/CapturesPress.h"

#include "ui/services/PressCaptureCounter.h"
#include "ui/views/KitEnvironment.h"

#include <QEvent>
#include <QWidget>

namespace vantry {

CapturesPress::CapturesPress(QWidget* control) : QObject(control), control_(control) {
    control_->setAttribute(Qt::WA_Hover);
    control_->installEventFilter(this);
}

CapturesPress::~CapturesPress() {
    disappeared();
}

void CapturesPress::hoverChanged(bool hovering) {
    // Enter and HoverEnter can both report one arrival; this keeps the count to a single step each
    // way.
    if (hovering == owning_) return;
    owning_ = hovering;
    if (hovering) {
        // The counter is remembered so the release reaches the one that was raised, even if the
        // environment has changed.
        heldCounter_ = KitEnvironment::of(control_).pressCaptureCounter;
        if (heldCounter_) heldCounter_->adjust(true);
    } else {
        if (heldCounter_) heldCounter_->adjust(false);
        heldCounter_ = nullptr;
    }
}

void CapturesPress::disappeared() {
    if (owning_) hoverChanged(false);
}

bool CapturesPress::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter:
        case QEvent::HoverEnter: hoverChanged(true); break;
        case QEvent::Leave:
        case QEvent::HoverLeave: hoverChanged(false); break;
        case QEvent::Hide: disappeared(); break;
        default: break;
    }
    return false;
}

}  // namespace vantry

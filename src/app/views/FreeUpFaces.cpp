#include "app/views/FreeUpFaces.h"

#include "app/services/VantryModel.h"
#include "model/AppDefaults.h"
#include "model/AuditLog.h"
#include "model/services/AppServices.h"
#include "model/services/MemoryState.h"
#include "overview/views/FreedView.h"
#include "overview/views/FreeingView.h"
#include "processes/services/ProcessServicing.h"

#include <QPointer>

namespace vantry {

QWidget* makeFreeUpFace(VantryModel& model, const AppServices* services, QWidget* parent) {
    switch (model.phase()) {
        case Phase::overview: return nullptr;
        case Phase::freeing: return new FreeingView(model.freeing(), parent);
        case Phase::freed: break;
    }
    FreedView::Inputs inputs;
    inputs.kind = model.kind();
    inputs.pressure = model.memory().snapshot().pressureLevel;
    inputs.lifetimeGB = AppDefaults::store()
                            .object(AuditLog::kClearedKey)
                            .and_then([](const PropertyValue& value) { return value.doubleReading(); })
                            .value_or(0);
    FreedView::Actions actions;
    QPointer<VantryModel> owner(&model);
    actions.done = [owner] {
        if (owner) owner->setPhase(Phase::overview);
    };
    if (services && services->processes) {
        actions.relaunch = [processes = services->processes] { processes->relaunchLastQuitHog(); };
    }
    return new FreedView(model.freeing(), inputs, actions, parent);
}

}  // namespace vantry

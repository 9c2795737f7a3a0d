#include "quicktools/services/AwakeOption.h"

#include "app/services/AppServices.h"
#include "app/services/VantryModel.h"
#include "model/RawEnum.h"
#include "quicktools/services/QuickToolsServicing.h"
#include "shell/services/QuickToolsState.h"

namespace vantry {

void applyAwakeOption(const QuickToolOptionRow& row, VantryModel& model, const AppServices* services) {
    QuickToolsState& state = model.quickTools();
    QuickToolsServicing* tools = services ? services->quickTools : nullptr;
    AwakeConfig config = state.awakeConfig();
    if (row.role == QuickToolOptionRow::Role::modifier) {
        config.display = !config.display;
        state.setAwakeConfig(config);
        if (state.awakeEnabled() && tools) tools->setKeepAwake(true);
        return;
    }
    auto duration = enumFromRaw<AwakeDuration>(row.id);
    if (!duration) return;
    config.duration = *duration;
    state.setAwakeConfig(config);
    if (tools) tools->setKeepAwake(true);
}

}  // namespace vantry

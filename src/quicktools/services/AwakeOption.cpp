#include "quicktools/services/AwakeOption.h"

#include "base/RawEnum.h"
#include "model/services/QuickToolsState.h"
#include "quicktools/services/QuickToolsServicing.h"

namespace vantry {

void applyAwakeOption(const QuickToolOptionRow& row, QuickToolsState& state, QuickToolsServicing* tools) {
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

#include "checkup/AccessTier.h"

#include "checkup/KeyedCase.h"

namespace vantry {

void to_json(nlohmann::json& json, AccessTier tier) { json = keyedCase(tier); }

void from_json(const nlohmann::json& json, AccessTier& tier) { tier = decodeKeyedCase<AccessTier>(json).first; }

}  // namespace vantry

#include "app/SectionRoute.h"

namespace vantry {

std::string SectionRoute::appIdentifier() const {
    const auto* profile = std::get_if<AppProfile>(&value_);
    return profile ? profile->identifier : std::string();
}

SystemGroup SectionRoute::group() const {
    const auto* group = std::get_if<Group>(&value_);
    return group ? group->group : SystemGroup::screenshots;
}

}  // namespace vantry

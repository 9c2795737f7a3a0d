#include "tweaks/SystemFinding.h"

namespace vantry {

std::string SystemFinding::id() const { return std::string(rawValue(group)) + "." + summary; }

std::string_view systemGroupLabel(SystemGroup group) {
    switch (group) {
        case SystemGroup::screenshots: return "Screenshots";
        case SystemGroup::finder: return "Files";
        case SystemGroup::dock: return "Panel or dock";
        case SystemGroup::keyboard: return "Keyboard";
        case SystemGroup::dialogs: return "Windows and dialogs";
    }
    return "Screenshots";
}

}  // namespace vantry

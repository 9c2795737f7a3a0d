#include "model/BTMItem.h"

#include "platform/SystemRoot.h"

namespace vantry {

std::string abbreviatingHome(const std::string& path, const std::string& home) {
    if (home.empty() || home == "/") return path;
    if (path == home) return "~";
    if (path.size() > home.size() && path.starts_with(home) && path[home.size()] == '/')
        return "~" + path.substr(home.size());
    return path;
}

std::string BTMItem::subtitle() const {
    if (appPath) return abbreviatingHome(*appPath, homeFolder());
    if (plistPath) return abbreviatingHome(*plistPath, homeFolder());
    if (developer && !developer->empty() && *developer != "(null)") return *developer;
    return identifier;
}

}  // namespace vantry

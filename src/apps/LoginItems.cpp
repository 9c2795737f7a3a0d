#include "apps/LoginItems.h"

#include "base/TextCase.h"
#include "platform/AutostartEntries.h"

#include <algorithm>
#include <set>

namespace vantry::AppsScanner {

std::vector<LoginItem> listLoginItems(const DesktopApplications::Folders& folders) {
    std::vector<LoginItem> items;
    std::set<std::string> seen;
    for (auto& item : AutostartEntries::list(folders)) {
        if (!seen.insert(lowercased(item.name)).second) continue;
        items.push_back(std::move(item));
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const LoginItem& a, const LoginItem& b) { return lowercased(a.name) < lowercased(b.name); });
    return items;
}

}  // namespace vantry::AppsScanner

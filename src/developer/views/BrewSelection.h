#pragma once

#include "model/BrewItem.h"

#include <QString>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

class ToolsState;

// The Homebrew tab's selection (by id) and its filter of the installed list;
// a change of either runs `changed`.
class BrewSelection {
public:
    BrewSelection(const ToolsState& tools, std::function<void()> changed);

    const std::set<std::string>& ids() const { return ids_; }
    void setIds(std::set<std::string> ids);
    void toggle(const std::string& id);
    // The items of the tools state whose id is selected, in list order.
    std::vector<BrewItem> items() const;

    const QString& filter() const { return filter_; }
    void setFilter(const QString& filter);

private:
    const ToolsState& tools_;
    std::function<void()> changed_;
    std::set<std::string> ids_;
    QString filter_;
};

}  // namespace vantry

#pragma once

#include "model/BrewItem.h"
#include "developer/views/PageHandle.h"
#include "ui/views/HoverHighlight.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <set>
#include <string>
#include <vector>

namespace vantry {

class Checkbox;
class ToolsPageActions;
class RowMenu;
class ToolsState;

// The Tools page's Homebrew tab: the counts, "Update all", the filter of the
// installed list, the outdated and installed sections with their rows, and
// the bulk bar of the selection ("Deselect all", "Update selected",
// "Uninstall N"). Removals only ask the page for a confirmation.
namespace HomebrewTab {

// The items whose lower-cased name holds the trimmed, lower-cased filter, in list order.
std::vector<BrewItem> shownItems(const std::vector<BrewItem>& items, const QString& filter);
QWidget* make(ToolsPageActions* page, const ToolsState& tools, const QString& filter,
              const std::set<std::string>& selected);
// The bar under the list while something is selected.
QWidget* bulkBar(ToolsPageActions* page, const std::vector<BrewItem>& selected);

}  // namespace HomebrewTab

// One formula or cask: its checkbox, tile, name, version (a bump when
// outdated), kind chip, and its "Update" pill and menu or its busy label. A
// click toggles the selection, a double click opens its profile.
class BrewRow : public HoverHighlight {
    Q_OBJECT
public:
    BrewRow(ToolsPageActions* page, BrewItem item, bool selected, const std::string* busy, QWidget* parent = nullptr);
    const BrewItem& item() const { return item_; }
    bool selected() const { return selected_; }
    RowMenu* menu() const { return menu_; }
    QWidget* updatePill() const { return pill_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PageHandle<ToolsPageActions> page_;
    BrewItem item_;
    bool selected_;
    RowMenu* menu_ = nullptr;
    QWidget* pill_ = nullptr;
};

}  // namespace vantry

#pragma once

#include "developer/views/ToolsRows.h"
#include "model/GlobalPackage.h"
#include "ui/views/KitChoiceButton.h"
#include "ui/views/ProfileData.h"
#include "ui/views/VantryButton.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace vantry {

class DiskState;
class ToolsPageActions;
class ToolsState;

// The Tools page's "Global tools" tab: the install bar (the manager picker,
// the name field and "Install"), the managers' sections of rows, and the
// refresh of their busy marks in place. A change of the listing itself asks
// the page to rebuild through `rebuild`, keeping what was typed; the rows
// and the profile's actions reach the page through its actions. The chosen
// manager outlives the tab's widgets.
class GlobalToolsTab {
public:
    GlobalToolsTab(ToolsPageActions& page, const ToolsState& tools, const DiskState& disk,
                   std::function<void()> rebuild);

    // The managers the packages hold, and those the picker offers (npm, pnpm, yarn, bun and the held ones).
    static std::vector<std::string> presentManagers(const std::vector<GlobalPackage>& packages);
    static std::vector<std::string> managers(const std::vector<GlobalPackage>& packages);
    // The manager's packages by name (code-point order, stable).
    static std::vector<GlobalPackage> sectionPackages(const std::vector<GlobalPackage>& packages,
                                                      const std::string& manager);

    // The tab's body as the tools state holds it now.
    QWidget* body();
    // Drops the widgets of the body the page has retired.
    void forget();
    // Rebuilds when the listing changed, else updates each row's busy label.
    void refreshInPlace();

    void install();
    const std::string& manager() const { return manager_; }
    void setManager(std::string manager);
    ProfileData profile(const GlobalPackage& package);

    QLineEdit* field() const { return field_; }
    VantryButton* installButton() const { return install_; }
    KitChoiceButton* picker() const { return picker_; }

private:
    QWidget* installBar();
    void refreshInstallButton();

    ToolsPageActions& page_;
    const ToolsState& tools_;
    const DiskState& disk_;
    std::function<void()> rebuild_;
    std::string manager_ = "npm";
    std::vector<GlobalPackage> shown_;
    std::vector<QPointer<GlobalRow>> rows_;
    QPointer<QLineEdit> field_;
    QPointer<VantryButton> install_;
    QPointer<KitChoiceButton> picker_;
};

}  // namespace vantry

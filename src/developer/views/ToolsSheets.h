#pragma once

#include "developer/views/BrewInstallPanel.h"
#include "developer/views/SheetScrim.h"
#include "ui/views/ProfileData.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

namespace vantry {

class DiskState;
class ToolsState;

// What the Tools page shows over itself: the toolchain sheet (one at a time;
// it closes the profile), the profile sheet, the Homebrew install sheet, and
// the bar along its bottom while Homebrew items are selected. Each covers
// `page` and follows it through place().
class ToolsSheets {
public:
    ToolsSheets(QWidget& page, ToolsState& tools, DiskState& disk, std::string home, BrewInstallPanel::CaskIcon caskIcon);

    const std::optional<std::string>& inspected() const { return inspected_; }
    void inspect(std::optional<std::string> toolId);
    void showProfile(ProfileData data);
    void closeProfile();
    void showInstall(bool shown);
    // The bar's content, or null for none.
    void setBulkBar(QWidget* content);
    void place();

    QWidget* toolchainSheet() const { return toolchain_ ? toolchain_->sheet() : nullptr; }
    QWidget* profileSheet() const { return profile_ ? profile_->sheet() : nullptr; }
    QWidget* installSheet() const { return install_ ? install_->sheet() : nullptr; }
    QWidget* bulkBar() const { return bulkBar_; }

private:
    QWidget& page_;
    ToolsState& tools_;
    DiskState& disk_;
    std::string home_;
    BrewInstallPanel::CaskIcon caskIcon_;
    std::optional<std::string> inspected_;
    QPointer<SheetScrim> toolchain_;
    QPointer<SheetScrim> profile_;
    QPointer<SheetScrim> install_;
    QPointer<QWidget> bulkBar_;
};

}  // namespace vantry

#pragma once

#include "ui/views/SegmentBar.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <string_view>

class QVBoxLayout;

namespace vantry {

class AppsState;
class DiskState;
class SettingsState;
class ToolsState;

// The Developer page's sub-tabs in the switch's order; the raw value is the title.
enum class DevSubTab { tools, config };
inline constexpr std::array kAllDevSubTabs{DevSubTab::tools, DevSubTab::config};
std::string_view rawValue(DevSubTab tab);  // "Tools", "Config"
std::optional<DevSubTab> devSubTabFromRaw(std::string_view raw);

// What the Developer page reads.
struct DeveloperPageContext {
    DiskState* disk = nullptr;          // required
    SettingsState* settings = nullptr;  // required
    std::string home;                   // the home folder, written "~" on the page
    ToolsState* tools = nullptr;        // the Tools sub-page's state (none: a plain placeholder)
    const AppsState* apps = nullptr;    // the installed apps, for the casks' icons
};

// The main window's Developer page: a switch in the toolbar between Tools
// and Config, and the chosen sub-page beneath it. It opens on Tools, and
// each switch makes the chosen sub-page anew, so its own state starts over
// while what the services published stays. The page starts no work itself.
class DesktopDeveloperView : public QWidget {
    Q_OBJECT
public:
    explicit DesktopDeveloperView(DeveloperPageContext context, QWidget* parent = nullptr);

    DevSubTab tab() const { return tab_; }
    void setTab(DevSubTab tab);
    QWidget* content() const { return content_; }
    SegmentBar<DevSubTab>* subTabs() const { return subTabs_; }

private:
    void showTab();

    DeveloperPageContext context_;
    DevSubTab tab_ = DevSubTab::tools;
    QVBoxLayout* layout_;
    QPointer<SegmentBar<DevSubTab>> subTabs_;
    QPointer<QWidget> content_;
};

}  // namespace vantry

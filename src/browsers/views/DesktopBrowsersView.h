#pragma once

#include "browsers/BrowserInventory.h"
#include "browsers/views/BrowserPageContext.h"
#include "ui/views/SelectionInspector.h"

#include <QWidget>

#include <set>
#include <string>

namespace vantry {

class RescanButton;

// The "Extensions" page: every installed browser extension in the list, the
// one picked shown in an inspector column at the trailing edge (its width
// kept under "browserInspectorWidth", 300 to 520, 360 at first), resolved
// again against the state on every update. The subtitle counts extensions,
// profiles, accounts and unreadable browsers; the toolbar's button rescans.
// A rescan also runs when Full Disk Access turns granted while the page is
// shown. The first scan is started by the window when the page appears.
class DesktopBrowsersView : public QWidget {
    Q_OBJECT
public:
    struct InspectedExtension {
        DetectedBrowser browser;
        InstalledExtension ext;
        friend bool operator==(const InspectedExtension&, const InspectedExtension&) = default;
    };
    using Inspector = SelectionInspector<std::string, InspectedExtension>;

    explicit DesktopBrowsersView(BrowserPageContext context, QWidget* parent = nullptr);

    static ColumnWidth inspectorColumn();
    // The first extension of that identity, browser by browser.
    static std::optional<InspectedExtension> resolve(const std::vector<DetectedBrowser>& detected,
                                                     const std::string& id);

    const std::set<std::string>& selection() const { return selection_; }
    void setSelection(std::set<std::string> selection);
    DesktopBrowserExtensionsList* list() const { return list_; }
    Inspector* inspector() const { return inspector_; }
    RescanButton* rescanButton() const { return rescan_; }
    QString subtitle() const;

public slots:
    void permissionsChanged();

private:
    void stateChanged();
    void applyChrome();
    void rescan();

    BrowserPageContext context_;
    std::set<std::string> selection_;
    DesktopBrowserExtensionsList* list_;
    Inspector* inspector_;
    RescanButton* rescan_ = nullptr;
    FullDiskAccessWatch watch_;
};

}  // namespace vantry

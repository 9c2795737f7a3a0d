#pragma once

#ifndef Q_MOC_RUN
#include "apps/AppBrowse.h"
#endif
#include "ui/Binding.h"
#include "ui/CollectionLayout.h"
#include "ui/views/CollectionPage.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <set>
#include <string>
#include <vector>

class QMenu;

namespace vantry {

class AppsState;
class CollectionScopeMenu;
class CollectionSelectButton;
class RescanButton;
class TrashState;

// The installed apps as a list or grid to pick from for uninstalling. The
// page chrome (on `chromeHost`) carries "<n> apps installed · <size>", the
// search ("Search apps"), the select button, and the scope menu, layout
// picker, sort menu (locked for the scopes with their own order) and
// "Rescan apps". The list is the apps of the scope, searched, sorted; its
// order is pinned while a scan runs and released when it ends. A click
// opens the app's profile (`openProfile`); the context menu shows in Files,
// copies the name or path, and moves the removable targets to the Trash
// through `requestRemoval`, as does Delete with the selection: never this
// app itself. The layout is kept under `layoutKey`. Reads the apps and Trash
// states; acts on the apps and disk services from the environment.
class UninstallListView : public CollectionPage {
    Q_OBJECT
public:
    struct Bindings {
        Binding<std::set<QString>> selection;
        Binding<bool> isSelecting;
        std::function<void(const std::set<std::string>&)> requestRemoval;
        std::function<void(const std::string& appID)> openProfile;
    };
    UninstallListView(AppsState& apps, TrashState& trash, Bindings bindings, std::string layoutKey, QWidget* chromeHost,
                      QWidget* parent = nullptr);

    // The list as shown now.
    const std::vector<InstalledApp>& shownApps() const { return shown_; }
    QString messageText() const { return messageKey(); }
    std::string subtitle() const;

    AppScope scope() const { return scope_; }
    void setScope(AppScope scope);
    AppSort sort() const { return sort_; }
    bool ascending() const { return ascending_; }
    void setSort(AppSort sort, bool ascending);
    QString query() const { return query_; }
    void setQuery(const QString& query);
    CollectionLayout layout() const { return layout_; }
    void setLayout(CollectionLayout layout);
    // Shows a layout without keeping it (a picture of the page).
    void showLayout(CollectionLayout layout);
    const std::vector<std::string>& pinnedOrder() const { return pinned_; }

    // The context menu of an app as it would open.
    void fillMenu(const InstalledApp& app, QMenu& menu);
    // The Delete command.
    void deleteSelection();
    // Reads the selection and states again (the host changed them).
    void refresh();

    // The stored layout under the key ("grid" or "list"; list when absent).
    static CollectionLayout storedLayout(const std::string& key);

    static constexpr const char* kSearchPrompt = "Search apps";

private:
    void applyChrome();
    void refreshChrome();
    void rebuild();
    void scanningChanged();
    void browseChanged();
    void pinOrder();
    std::vector<InstalledApp> filtered() const;

    AppsState& apps_;
    TrashState& trash_;
    Bindings bindings_;
    std::string layoutKey_;
    QWidget* chromeHost_;

    QString query_;
    AppScope scope_ = AppScope::all;
    AppSort sort_ = AppSort::size;
    bool ascending_ = false;
    std::vector<std::string> pinned_;
    CollectionLayout layout_;
    bool wasScanning_ = false;
    std::size_t installedCount_ = 0;

    std::vector<InstalledApp> shown_;
    QPointer<CollectionScopeMenu> scopeMenu_;
    QPointer<CollectionSelectButton> selectButton_;
    QPointer<RescanButton> rescan_;
};

}  // namespace vantry

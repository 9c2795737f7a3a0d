#pragma once

#ifndef Q_MOC_RUN
#include "apps/StartupBrowse.h"
#include "model/InstalledApp.h"
#endif

#include "ui/views/CollectionPage.h"
#include "ui/views/RescanButton.h"

#include <QPointer>

#include <functional>

class QMenu;

namespace vantry {

class AppsState;
class CollectionScopeMenu;
class PowerState;
class RescanButton;

// What opens at login or runs in the background: the headline of the read
// state as the page's subtitle, the scope menu and "Rescan apps" in the
// toolbar, and the items in "Open at Login" and "Allow in the Background",
// each row with the item's icon, name, kind and count chips, its detail
// line and a switch that asks the apps service to turn it on or off (the
// switch follows only what the service publishes). A row's menu shows the
// item in Files and opens the desktop's own startup settings where this
// desktop has them. With nothing listed the page says why: reading, not
// read yet, read and empty, or the prompt `unreadablePrompt` makes for an
// unreadable list (approving the helper, or a helper that did not answer).
// Reads the apps and power states; acts on the apps and disk services of
// the environment.
class StartupListView : public CollectionPage {
    Q_OBJECT
public:
    using PromptFactory = std::function<QWidget*(StartupReadState state)>;

    StartupListView(AppsState& apps, PowerState& power, PromptFactory unreadablePrompt = {},
                    QWidget* parent = nullptr);

    StartupReadState readState() const;
    std::string headline() const;
    StartupScope scope() const { return scope_; }
    void setScope(StartupScope scope);

    // The content shown for an empty list (a note or a prompt); none while items are listed.
    QWidget* emptyContent() const { return message(); }
    QString emptyNote() const { return emptyNote_; }
    RescanButton* rescanButton() const { return rescan_; }

    void fillMenu(const BTMItem& item, QMenu& menu);
    // The row of an item as the list shows it; while its switch runs long,
    // what it waits for stands in place of its path; how its last switch
    // failed stands under its path until it is switched again.
    static QWidget* makeRow(const BTMItem& item, const std::vector<InstalledApp>& installed,
                            std::function<void(const BTMItem&, bool)> setEnabled,
                            const std::optional<std::string>& waiting = std::nullopt,
                            const std::optional<std::string>& failure = std::nullopt);
    // What the item's switch waits for now, if it runs long.
    std::optional<std::string> waitingOf(const BTMItem& item) const;
    // How the item's last switch failed, if it did.
    std::optional<std::string> failureOf(const BTMItem& item) const;
    // "<name>, open at startup".
    static QString switchLabel(const BTMItem& item);
    // The menu entry that opens the desktop's startup settings.
    static constexpr const char* kOpenSettings = "Open Startup Settings";

private:
    void applyChrome();
    void rebuild();
    QWidget* emptyPage(StartupReadState state);
    void setItemEnabled(const BTMItem& item, bool enabled);

    AppsState& apps_;
    PowerState& power_;
    PromptFactory prompt_;
    StartupScope scope_ = StartupScope::all;
    QString emptyNote_;
    QPointer<RescanButton> rescan_;
    QPointer<CollectionScopeMenu> scopeMenu_;
};

}  // namespace vantry

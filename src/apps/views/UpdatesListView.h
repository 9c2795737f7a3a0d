#pragma once

#ifndef Q_MOC_RUN
#include "apps/UpdateEntries.h"
#endif
#include "ui/CollectionLayout.h"
#include "ui/views/CollectionPage.h"

#include "ui/views/RescanButton.h"

#include <QPointer>
#include <QString>

class QMenu;

namespace vantry {

class AppsState;
class RescanButton;

// The updates waiting: "Update in place", "Open the app's own updater",
// the system's packages and firmware ("System packages · <n> · <size>",
// what the Overview counts, installed by the desktop's updater) and "Up to
// date · <n>", searched by name ("Search updates"), as a list or grid kept
// under "updatesBrowserLayout". The toolbar has "Update All" (while an
// update applies in place), "Open <updater>" (while the system has updates
// and an updater is installed), the layout picker and "Check updates". A
// row shows the app's icon, name, source chip and versions, "Ignore Updates"
// and the update button (a spinner while it runs); a package's row its
// versions and download size. The menu updates, ignores, shows the installed
// app in Files and copies its name. Never checks by itself; reads the one
// reading of the updates waiting and acts on the apps and disk services of
// the environment.
class UpdatesListView : public CollectionPage {
    Q_OBJECT
public:
    explicit UpdatesListView(AppsState& apps, QWidget* parent = nullptr);

    static constexpr const char* kLayoutKey = "updatesBrowserLayout";

    const std::vector<UpdateSection>& sections() const { return sections_; }
    QString messageText() const { return messageKey(); }
    QString query() const { return query_; }
    void setQuery(const QString& query);
    CollectionLayout layout() const { return layout_; }
    void setLayout(CollectionLayout layout);
    RescanButton* checkButton() const { return check_; }
    QWidget* updateAllButton() const { return updateAll_; }
    QWidget* updaterButton() const { return updater_; }

    void fillMenu(const UpdateEntry& entry, QMenu& menu);
    void update(const AppUpdate& update);
    void ignore(const AppUpdate& update);

    // "Update in place", else "Opens <name>'s own updater".
    static QString updateHelp(const AppUpdate& update);
    // "<name>, update <current> to <latest>, via <source>" / "<name>, <version>, up to date".
    static QString tileLabel(const UpdateEntry& entry);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyChrome();
    void rebuild();
    QWidget* messagePage(const QString& text, bool checking);
    // The updater the toolbar should offer now: none without system updates.
    std::optional<std::string> wantedUpdater() const;
    QWidget* makeRow(const UpdateEntry& entry);
    QWidget* makeTile(const UpdateEntry& entry);
    QWidget* updateAction(const AppUpdate& update, bool compact);
    QWidget* packageRow(const UpdateEntry& entry);
    std::optional<std::string> updaterName() const;

    AppsState& apps_;
    QString query_;
    CollectionLayout layout_;
    std::vector<UpdateSection> sections_;
    QPointer<RescanButton> check_;
    QPointer<QWidget> updateAll_;
    QPointer<QWidget> updater_;
    // The updater the toolbar was built with; the services that name it may
    // come only once the page is placed in its window.
    std::optional<std::string> shownUpdater_;
    bool hadInPlace_ = false;
};

}  // namespace vantry

#pragma once

#include "ui/views/SettingsGroup.h"

#include <QList>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace vantry {

class DropOutline;
class KitText;
class MotionScope;
class VantryModel;

// "Watched folders" of the Maintenance tab: the folders searched for stale
// node_modules and build folders, in the order they were added, each with
// Remove; with none, "Drop a folder here to watch it.". "Add…" opens a
// folder picker (accept label "Watch"); folders dropped on the group are
// added in drop order, and a dashed teal outline shows while something is
// dragged over it. Every folder is screened first (resolved, not the home
// folder, "/" or a protected place, a folder Vantry can list); a refusal is
// a toast and stores nothing. Adding anything (a folder already listed
// included) asks the disk service to measure its categories again. Follows
// the settings state. Reads `services` from the environment.
class WatchedFoldersSection : public SettingsGroup {
    Q_OBJECT
public:
    // Asks the user for one folder; nothing when cancelled.
    using FolderPicker = std::function<std::optional<QString>(QWidget* parent)>;

    explicit WatchedFoldersSection(VantryModel& model, QWidget* parent = nullptr);

    // The picker "Add…" uses; the desktop's folder dialog unless replaced.
    void setFolderPicker(FolderPicker picker) { picker_ = std::move(picker); }
    static std::optional<QString> pickFolderWithDialog(QWidget* parent);

    QAbstractButton* addButton() const { return add_; }
    QStringList shownFolders() const;
    QAbstractButton* removeButton(const QString& path) const;
    KitText* dropHint() const { return hint_; }
    bool dropTargeted() const { return dropTargeted_; }
    DropOutline* outline() const { return outline_; }

    // "Add…".
    void addFolder();
    // What a drop does with the dropped addresses; false when nothing was taken.
    bool dropFolders(const QList<QUrl>& urls);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void setDropTargeted(bool targeted);
    // Screens and adds one folder; false (after a toast) when refused.
    bool take(const QString& path);
    void rescanDisk();

    VantryModel& model_;
    FolderPicker picker_;
    QAbstractButton* add_;
    QWidget* entries_;
    QVBoxLayout* entriesLayout_;
    std::map<QString, QAbstractButton*> removes_;
    KitText* hint_ = nullptr;
    DropOutline* outline_;
    bool dropTargeted_ = false;
};

// The dashed outline over the watched folders while a drag is over them: a
// rounded rectangle (radius 30), 2 pixels wide in 5-pixel dashes, "teal" at
// 0.6, fading in and out over 0.12 s (at once under Reduce Motion). Takes no clicks.
class DropOutline : public QWidget {
    Q_OBJECT
public:
    explicit DropOutline(QWidget* parent);
    void setShown(bool shown);
    // 0 hidden, 1 fully shown.
    double level() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MotionScope* level_;
};

}  // namespace vantry

#pragma once

#include "disk/DiskFileListPreparation.h"
#include "disk/OwnFilesGroupRows.h"
#include "ui/Binding.h"
#include "ui/TableColumnRoom.h"

#include <QAbstractItemModel>
#include <QTreeView>
#include <QWidget>

#include <functional>
#include <set>
#include <string>
#include <vector>

class QMenu;

namespace vantry {

// The own-documents groups as a tree: one heading per group, its file rows
// under it.
class DiskOwnFilesModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { name, finding, lastOpened, size, decision, columns };

    explicit DiskOwnFilesModel(QObject* parent = nullptr);
    void setGroups(std::vector<OwnFilesGroupRows> groups);
    const std::vector<OwnFilesGroupRows>& groups() const { return groups_; }

    const OwnFilesRow* rowAt(const QModelIndex& index) const;
    // The index (column 0) of a row id; invalid when no row has it.
    QModelIndex indexOf(const std::string& id) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<OwnFilesGroupRows> groups_;
};

// The list half of the own-documents page: a heading row per group that
// opens and closes, the group's files under it, five columns (Name, What
// Vantry found, Last opened, Size, and an untitled one for a group's ready
// choice). Headings and files are both selectable, several at once. Space,
// a double-click or the menu's first entry opens Quick Look over the chosen
// files; the menu of a single file also shows it in Files. The table owns
// no data: it reads and writes the selection, the sort and the open groups
// through its bindings and calls its three actions.
class DiskOwnFilesTable : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const std::vector<std::string>&, const std::string&)> quickLook;
        std::function<void(const std::string&)> reveal;
        std::function<void(const OwnFileDecision&)> decide;
    };

    DiskOwnFilesTable(Binding<std::set<std::string>> selection, Binding<DiskFileSortOrder> sort,
                      Binding<std::set<std::string>> expanded, Actions actions, QWidget* parent = nullptr);

    void setGroups(std::vector<OwnFilesGroupRows> groups);
    // Shows the bindings' selection, sort and open groups after the owner changed them.
    void showSelection();
    void showSort();
    void showExpanded();

    // The columns share the list's width: the names take the room and a
    // column no row shows anything in gives way, and a cut column takes
    // what its neighbours leave empty (TableColumnRoom).
    void fitColumns();
    // The room the other columns leave empty beside a cut in `column`.
    int spareBeside(int column) const;
    // The width at which every column has its ideal and the findings read whole.
    int idealWidth() const;

    QTreeView* tree() const { return tree_; }
    DiskOwnFilesModel* model() const { return model_; }
    // Where a heading's decision button is drawn (viewport coordinates); empty without one.
    QRect decisionButtonRect(const std::string& headingID) const;
    // A press on a decision button takes that group's choice; false elsewhere.
    bool pressDecisionAt(const QPoint& viewportPoint);
    static QRect decisionRect(const QRect& cell, const QString& title);

    // Quick Look over the files the ids choose; false when they choose none.
    bool openQuickLook(const std::set<std::string>& ids) const;
    // The menu for the rows the ids stand for: nothing when they choose no file.
    void fillMenu(QMenu& menu, const std::set<std::string>& ids) const;
    // The rows a menu at this point acts on: the selection when the clicked
    // row is in it, else that row alone.
    std::set<std::string> menuItemsAt(const QPoint& viewportPoint) const;
    // Key handling; true when the key was used.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

    static QString quickLookTitle(std::size_t count);

signals:
    void idealWidthChanged();

private:
    // Measures the widest texts of the rows shown, then fits.
    void measureColumns();
    void tableSelectionChanged();

    Binding<std::set<std::string>> selection_;
    Binding<DiskFileSortOrder> sort_;
    Binding<std::set<std::string>> expanded_;
    Actions actions_;
    DiskOwnFilesModel* model_;
    QTreeView* tree_;
    std::vector<TableColumnRoom::Column> columns_;
    bool syncing_ = false;
};

}  // namespace vantry

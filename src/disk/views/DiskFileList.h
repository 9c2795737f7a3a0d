#pragma once

#include "disk/DiskFileListActions.h"
#include "disk/DiskFileListPreparation.h"
#include "disk/DiskFileSection.h"
#include "ui/Binding.h"

#include <QAbstractItemModel>
#include <QTreeView>
#include <QWidget>

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class QMenu;

namespace vantry {

// The browser's sections as one flat table: a heading row for every section
// with a title or a stat, then its rows. Headings cannot be selected.
class DiskFileListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { name, reason, lastOpened, size, columns };

    explicit DiskFileListModel(QObject* parent = nullptr);
    void setSections(std::vector<DiskFileSection> sections);

    const std::vector<DiskFileSection>& sections() const { return sections_; }
    // The section of a heading row, or null for a file row.
    const DiskFileSection* headingAt(int row) const;
    // The file of a row, or null for a heading.
    const DiskFileRow* fileAt(int row) const;
    const DiskFileSection* sectionOf(int row) const;
    // The table row of a path (its first row), or -1.
    int rowOf(const std::string& path) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // What is read for a file row: "<name>, <size>, <date>, <reason>".
    static QString spokenRow(const DiskFileRow& row, bool reasonOnHeading);

private:
    struct Entry {
        int section;
        int row;  // -1 for the heading
    };
    std::vector<DiskFileSection> sections_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, int> rowByPath_;
};

// The list layout of the disk file browser: a sortable table of four
// columns (Name, Reason, Last opened, Size) in the browser's sections, with
// several rows selectable, a row menu, double-click to open, Space for
// Quick Look, Ctrl+Down to open and Ctrl+Backspace (or Ctrl+Delete) to
// review. It edits only the selection and the sort, through its bindings,
// and calls the actions.
class DiskFileList : public QWidget {
    Q_OBJECT
public:
    DiskFileList(Binding<std::set<std::string>> selection, Binding<DiskFileSortOrder> sort, DiskFileListActions actions,
                 QWidget* parent = nullptr);

    // The resolved sections and every shown path in display order.
    void setContent(std::vector<DiskFileSection> sections, std::vector<std::string> paths);
    // Shows the binding's selection (after the browser merged it).
    void showSelection();
    // Shows the binding's sort on the header.
    void showSort();

    QTreeView* table() const { return table_; }
    DiskFileListModel* model() const { return model_; }

    // The rows a menu at this point acts on: the selection when the clicked
    // row is part of it, else the clicked row; none off the rows.
    std::set<std::string> menuItemsAt(const QPoint& viewportPoint) const;
    void fillMenu(QMenu& menu, const std::set<std::string>& items) const;
    // The header click on a column: that column's key first (its order
    // turned when it already led), the keys before kept to break ties.
    static DiskFileSortOrder sortAfterClick(DiskFileSortOrder sort, DiskFileSortKey key);

    // Key handling; true when the key was used.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    void quickLookSelection(const std::set<std::string>& set) const;
    void openSelection(const std::set<std::string>& set) const;
    // The shown rows selected in the table.
    std::set<std::string> tableSelection() const;
    // Opens the explanation of the reason under this point, if any.
    bool explainAt(const QPoint& viewportPoint);

private:
    void tableSelectionChanged();
    const DiskFileRow* rowForPath(const std::string& path) const;

    Binding<std::set<std::string>> selection_;
    Binding<DiskFileSortOrder> sort_;
    DiskFileListActions actions_;
    std::vector<std::string> paths_;
    DiskFileListModel* model_;
    QTreeView* table_;
    bool syncing_ = false;
};

}  // namespace vantry

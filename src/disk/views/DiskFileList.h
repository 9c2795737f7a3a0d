#pragma once

#include "disk/DiskFileListActions.h"
#include "disk/DiskFileListPreparation.h"
#include "disk/DiskFileSection.h"
#include "disk/DiskShownRows.h"
#include "disk/views/DiskFileListModel.h"
#include "ui/Binding.h"
#include "ui/TableColumnRoom.h"

#include <QTreeView>
#include <QWidget>

#include <memory>
#include <set>
#include <string>
#include <vector>

class QMenu;

namespace vantry {

// The list layout of the disk file browser: a sortable table of four
// columns (Name, Reason, Last opened, Size) in the browser's sections, with
// several rows selectable, a row menu, double-click to open, Space for
// Quick Look, Ctrl+Down to open, Return or the right arrow to go into a
// folder and Ctrl+Backspace (or Ctrl+Delete) to review. It edits only the selection and the sort, through its bindings,
// and calls the actions. New rows are laid out a screenful first; the rest
// join on the frame after the first one is painted.
class DiskFileList : public QWidget {
    Q_OBJECT
public:
    DiskFileList(Binding<std::set<std::string>> selection, Binding<DiskFileSortOrder> sort, DiskFileListActions actions,
                 QWidget* parent = nullptr);

    // The resolved sections and every shown path in display order.
    void setContent(std::shared_ptr<const DiskShownRows> rows);
    // Whether every row is laid out (the frame after the first has come).
    bool hasSettled() const { return model_->offersAll(); }
    // After a painted frame: the rows not laid out yet join on the next.
    void framePainted();
    // Shows the binding's selection (after the browser merged it).
    void showSelection();
    // Shows the binding's sort on the header.
    void showSort();

    QTreeView* table() const { return table_; }
    DiskFileListModel* model() const { return model_; }
    // Every shown path in display order.
    const std::vector<std::string>& paths() const;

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
    // The row of the set's first path in display order, if shown.
    const DiskFileRow* firstChosen(const std::set<std::string>& set) const;
    // The shown rows selected in the table.
    std::set<std::string> tableSelection() const;
    // Opens the explanation of the reason under this point, if any.
    bool explainAt(const QPoint& viewportPoint);

    // Shares the table's width among the columns (the names take the room).
    void fitColumns();
    // The room the other columns leave empty beside a cut in `column`.
    int spareBeside(int column) const;
    // The width at which every column has its ideal and the reasons, dates
    // and sizes read whole.
    int idealWidth() const;

signals:
    // The rows' measure changed what the list's ideal width is.
    void idealWidthChanged();

private:
    // Measures the widest name, reason, date and size of the rows shown (and
    // each heading), then fits.
    void measureColumns();
    int headingWidth(int column) const;
    void offerRest();
    void spanHeadings(int first, int last);
    void tableSelectionChanged();
    const DiskFileRow* rowForPath(const std::string& path) const;

    Binding<std::set<std::string>> selection_;
    Binding<DiskFileSortOrder> sort_;
    DiskFileListActions actions_;
    DiskFileListModel* model_;
    QTreeView* table_;
    std::vector<TableColumnRoom::Column> columns_;
    bool syncing_ = false;
    bool restAsked_ = false;
    int content_ = 0;  // raised with every new content
};

}  // namespace vantry

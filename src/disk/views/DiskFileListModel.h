#pragma once

#include "disk/DiskFileSection.h"
#include "disk/DiskShownRows.h"

#include <QAbstractItemModel>

#include <memory>
#include <string>
#include <vector>

namespace vantry {

// The browser's sections as one flat table: a heading row for every section
// with a title or a stat, then its rows. Headings cannot be selected. A
// table row is found from the sections' starts, never from a per-row entry,
// so taking in 100,000 rows costs as much as taking in their sections.
//
// The table offers its rows in two steps: the first screenful when the rows
// come, the rest when the list asks (after its first frame), so the view
// lays out only what it shows first. Look-ups by row or path answer for
// every row from the start; only the view's rows grow.
class DiskFileListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { name, reason, lastOpened, size, columns };

    explicit DiskFileListModel(QObject* parent = nullptr);
    // New rows; the view is offered the first `firstRows` table rows.
    void setRows(std::shared_ptr<const DiskShownRows> rows, int firstRows);
    // Offers the view every table row.
    void offerAll();
    bool offersAll() const { return offered_ == count_; }
    int offered() const { return offered_; }
    // Every table row, offered or not.
    int tableRows() const { return count_; }

    const DiskShownRows& rows() const { return *rows_; }
    const std::vector<DiskFileSection>& sections() const { return rows_->sections(); }
    // The section of a heading row, or null for a file row.
    const DiskFileSection* headingAt(int row) const;
    // The file of a row, or null for a heading.
    const DiskFileRow* fileAt(int row) const;
    const DiskFileSection* sectionOf(int row) const;
    // The table row of a path (its first row), or -1.
    int rowOf(const std::string& path) const;
    // Every table row of a path, in order.
    std::vector<int> rowsOf(const std::string& path) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // What is read for a file row: "<name>, <size>, <date>, <reason>".
    static QString spokenRow(const DiskFileRow& row, bool reasonOnHeading);
    // Whether the row's own reason cell shows it (not left to the heading).
    static bool reasonShown(const DiskFileRow& row, const DiskFileSection* section);

private:
    struct Entry {
        int section = -1;  // -1 off the table
        int row = -1;      // -1 for the heading
    };
    Entry entryAt(int row) const;
    int tableRow(std::size_t position) const;

    std::shared_ptr<const DiskShownRows> rows_;
    std::vector<int> starts_;  // the table row each section begins at
    std::vector<bool> headed_;
    int count_ = 0;
    int offered_ = 0;
};

}  // namespace vantry

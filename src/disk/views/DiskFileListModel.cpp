#include "disk/views/DiskFileListModel.h"

#include "disk/DiskFileRowText.h"

#include <QStringList>

#include <algorithm>

namespace vantry {

bool DiskFileListModel::reasonShown(const DiskFileRow& row, const DiskFileSection* section) {
    return row.reason() && !row.reasonIsOnTheHeading() && !(section && section->sharedReason);
}

DiskFileListModel::DiskFileListModel(QObject* parent) : QAbstractItemModel(parent), rows_(DiskShownRows::none()) {}

void DiskFileListModel::setRows(std::shared_ptr<const DiskShownRows> rows, int firstRows) {
    beginResetModel();
    rows_ = rows ? std::move(rows) : DiskShownRows::none();
    starts_.clear();
    headed_.clear();
    count_ = 0;
    for (const DiskFileSection& section : rows_->sections()) {
        starts_.push_back(count_);
        headed_.push_back(section.title || section.stat);
        count_ += (headed_.back() ? 1 : 0) + static_cast<int>(section.rows.size());
    }
    offered_ = std::clamp(firstRows, 0, count_);
    endResetModel();
}

void DiskFileListModel::offerAll() {
    if (offered_ == count_) return;
    beginInsertRows({}, offered_, count_ - 1);
    offered_ = count_;
    endInsertRows();
}

DiskFileListModel::Entry DiskFileListModel::entryAt(int row) const {
    if (row < 0 || row >= count_) return {};
    // The last section beginning at or before the row: an empty one without
    // a heading begins where the next does, which wins.
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), row);
    const int section = static_cast<int>(after - starts_.begin()) - 1;
    return {section, row - starts_[section] - (headed_[section] ? 1 : 0)};
}

int DiskFileListModel::tableRow(std::size_t position) const {
    const DiskShownRows::Place place = rows_->placeAt(position);
    return starts_[place.section] + (headed_[place.section] ? 1 : 0) + place.row;
}

const DiskFileSection* DiskFileListModel::headingAt(int row) const {
    const Entry entry = entryAt(row);
    if (entry.section < 0 || entry.row >= 0) return nullptr;
    return &rows_->sections()[entry.section];
}

const DiskFileRow* DiskFileListModel::fileAt(int row) const {
    const Entry entry = entryAt(row);
    if (entry.section < 0 || entry.row < 0) return nullptr;
    return &rows_->sections()[entry.section].rows[entry.row];
}

const DiskFileSection* DiskFileListModel::sectionOf(int row) const {
    const Entry entry = entryAt(row);
    return entry.section < 0 ? nullptr : &rows_->sections()[entry.section];
}

int DiskFileListModel::rowOf(const std::string& path) const {
    const auto position = rows_->positionOf(path);
    return position ? tableRow(*position) : -1;
}

std::vector<int> DiskFileListModel::rowsOf(const std::string& path) const {
    std::vector<int> rows;
    for (std::size_t position : rows_->positionsOf(path)) rows.push_back(tableRow(position));
    return rows;
}

QModelIndex DiskFileListModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columns) return {};
    return createIndex(row, column);
}

QModelIndex DiskFileListModel::parent(const QModelIndex&) const { return {}; }

int DiskFileListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : offered_; }

int DiskFileListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns; }

QString DiskFileListModel::spokenRow(const DiskFileRow& row, bool reasonOnHeading) {
    QString text = QString::fromStdString(row.name() + ", " + DiskFileRowText::size(row) + ", " +
                                          DiskFileRowText::spokenDate(row));
    if (row.reason() && !reasonOnHeading) text += QString::fromStdString(", " + *row.reason());
    return text;
}

QVariant DiskFileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (const DiskFileSection* heading = headingAt(index.row())) {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            QStringList parts;
            if (heading->title) parts << QString::fromStdString(*heading->title);
            if (heading->stat) parts << QString::fromStdString(*heading->stat);
            if (heading->sharedReason) parts << QString::fromStdString(*heading->sharedReason);
            if (heading->note) parts << QString::fromStdString(*heading->note);
            return index.column() == 0 ? QVariant(parts.join(QStringLiteral(", "))) : QVariant();
        }
        return {};
    }
    const DiskFileRow* row = fileAt(index.row());
    if (!row) return {};
    const DiskFileSection* section = sectionOf(index.row());
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case name: return QString::fromStdString(row->name());
                case reason: return reasonShown(*row, section) ? QString::fromStdString(*row->reason()) : QString();
                case lastOpened: return QString::fromStdString(DiskFileRowText::date(*row));
                case size: return QString::fromStdString(DiskFileRowText::size(*row));
            }
            return {};
        case Qt::AccessibleTextRole:
            if (index.column() == name) return spokenRow(*row, section && section->sharedReason);
            if (index.column() == lastOpened) return QString::fromStdString(DiskFileRowText::spokenDate(*row));
            return data(index, Qt::DisplayRole);
        case Qt::UserRole: return QString::fromStdString(row->path());
        default: return {};
    }
}

QVariant DiskFileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case name: return tr("Name");
        case reason: return tr("Reason");
        case lastOpened: return tr("Last opened");
        case size: return tr("Size");
    }
    return {};
}

Qt::ItemFlags DiskFileListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (headingAt(index.row())) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace vantry

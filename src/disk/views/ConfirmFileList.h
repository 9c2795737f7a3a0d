#pragma once

#include "files/FileCandidate.h"

#include <QAbstractListModel>
#include <QListView>

#include <vector>

namespace vantry {

// A file's name as its row shows it (the last piece of its path when it has none).
QString confirmRowName(const FileCandidate& file);
// The second line of a file's row: its folder ("~" for the home), "Folder · "
// before it for a folder.
QString confirmPlaceLine(const FileCandidate& file);
// What a file's row reads as: "<name>, in <folder>, <size>" (a folder ends
// ", and everything inside it").
QString confirmRowSpoken(const FileCandidate& file);
// The folder a row names, "~" for the home.
QString confirmRowParent(const FileCandidate& file);

// The files a confirm band lists, as a model: each row read as one element
// ("<name>, in <folder>, <size>"), its icon made only when a view draws it.
class ConfirmFileModel : public QAbstractListModel {
    Q_OBJECT
public:
    ConfirmFileModel(const std::vector<FileCandidate>& files, int listed, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const FileCandidate& file(int row) const { return files_[static_cast<std::size_t>(row)]; }

private:
    const std::vector<FileCandidate>& files_;
    int listed_;
};

// The rows of a confirm band: a hairline over each, the file's icon (18),
// its name (13, cut in the middle) over its folder (11 monospaced, cut at
// the head), its size at the trailing end. As tall as its rows, so the
// dialog's body scrolls them; only the rows in sight are painted, and no
// row is a widget, so opening a band of two hundred files costs a screenful.
class ConfirmFileList : public QListView {
    Q_OBJECT
public:
    ConfirmFileList(const std::vector<FileCandidate>& files, int listed, QWidget* parent = nullptr);

    ConfirmFileModel* files() const { return model_; }
    // The height of one row at the environment's text size.
    int rowHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;

private:
    void fitHeight();

    ConfirmFileModel* model_;
};

}  // namespace vantry

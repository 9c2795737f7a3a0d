#pragma once

#include "files/CleanInsideEntries.h"
#include "ui/Binding.h"

#include <QAbstractListModel>
#include <QWidget>

#include <vector>

class QListView;

namespace vantry {

class KitText;
class SymbolGlyph;
class VantryButton;

// The rows of an inside list as a model: name, detail and icon per entry,
// each read as one element "<name>, <detail>". Icons are fetched only for
// the rows a view draws, through the shared icon cache.
class CleanInsideModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CleanInsideModel(QObject* parent = nullptr);
    void setEntries(std::vector<CleanInsideEntry> entries);
    const std::vector<CleanInsideEntry>& entries() const { return entries_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    static constexpr int kDetailRole = Qt::UserRole + 1;

private:
    std::vector<CleanInsideEntry> entries_;
};

// What is inside a previewed folder or archive: one 34-high row per entry
// (its icon, its name cut in the middle, its size or item count) in a
// rounded "surface-well" panel at most 320 high, eight rows until "Show all
// <n>" opens the rest, or a line counting the entries that could not be
// read. Rows are painted only where the list shows them, so opening a
// folder of fifty thousand costs no more than a screenful. Whether all show
// is the caller's flag, through the binding.
class CleanInsideList : public QWidget {
    Q_OBJECT
public:
    CleanInsideList(std::vector<CleanInsideEntry> entries, std::int64_t unreachable, Binding<bool> showingAll,
                    QWidget* parent = nullptr);

    // Flips showing all through the binding and shows the rows again.
    void toggleShowingAll();
    void refresh();

    QListView* rows() const { return rows_; }
    CleanInsideModel* model() const { return model_; }
    // The show-all row (null up to eight entries) and the unreachable line.
    VantryButton* showAllButton() const { return showAll_; }
    KitText* showAllLabel() const { return showAllLabel_; }
    KitText* hiddenSize() const { return hiddenSize_; }
    KitText* unreachableLine() const { return unreachable_; }

    static constexpr int kRowHeight = 34;
    static constexpr int kMaximumHeight = 320;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<CleanInsideEntry> entries_;
    std::int64_t unreachableCount_;
    Binding<bool> showingAll_;
    CleanInsideModel* model_;
    QListView* rows_;
    VantryButton* showAll_ = nullptr;
    SymbolGlyph* chevron_ = nullptr;
    KitText* showAllLabel_ = nullptr;
    KitText* hiddenSize_ = nullptr;
    KitText* unreachable_ = nullptr;
};

}  // namespace vantry

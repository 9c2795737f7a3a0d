#pragma once

#include "clean/CleanComparison.h"
#include "clean/CleanReviewWording.h"
#include "clean/CleanScanSnapshot.h"

#include <QWidget>

#include <cstdint>
#include <vector>

namespace vantry {

class CapacityBar;
class CapacityLegend;
class CleanSelectionStore;
class KitText;

// The one sentence under the reveal headline on how much is ticked: amber
// when nothing is, "ink-body" otherwise. Follows the store's plan.
class CleanPickedLine : public QWidget {
    Q_OBJECT
public:
    CleanPickedLine(CleanSelectionStore& review, std::int64_t foundBytes, QWidget* parent = nullptr);
    void setFoundBytes(std::int64_t foundBytes);
    KitText* text() const { return text_; }
    void refresh();

private:
    CleanSelectionStore& review_;
    std::int64_t foundBytes_;
    KitText* text_;
};

// The top of a review: "VANTRY FOUND" over the found size in large type and
// "it can clean up.", the picked line, then the whole disk as a card (a bar
// of what goes for good, what goes to the Trash and the rest, its legend and
// the comparisons) when the find is smaller than the disk, else the
// comparisons alone. A look that found nothing that can go shows "Nothing
// worth cleaning right now" instead. Only the picked line follows the ticks.
class CleanRevealHeader : public QWidget {
    Q_OBJECT
public:
    CleanRevealHeader(const CleanScanSnapshot& snapshot, std::vector<CleanComparison> comparisons,
                      CleanSelectionStore& review, std::int64_t diskCapacityBytes, QWidget* parent = nullptr);

    // Builds the header again when what the look found, the comparisons or
    // the capacity changed.
    void update(const CleanScanSnapshot& snapshot, std::vector<CleanComparison> comparisons,
                std::int64_t diskCapacityBytes);

    bool isEmptyState() const { return empty_; }
    // The parts shown now (null when absent).
    KitText* figure() const { return figure_; }
    KitText* unit() const { return unit_; }
    CleanPickedLine* pickedLine() const { return picked_; }
    QWidget* diskCard() const { return diskCard_; }
    CapacityBar* bar() const { return bar_; }
    CapacityLegend* legend() const { return legend_; }
    // The comparison sentences shown, in order.
    QStringList comparisonTexts() const;

private:
    void rebuild();
    QWidget* comparisonsFlow() const;

    // All the header shows of a look: what it found, by lane. Not the look
    // itself, which may hold 100,000 findings.
    CleanReviewWording::FoundBytes found_;
    std::vector<CleanComparison> comparisons_;
    CleanSelectionStore& review_;
    std::int64_t capacity_;
    bool empty_ = false;
    QWidget* content_ = nullptr;
    KitText* figure_ = nullptr;
    KitText* unit_ = nullptr;
    CleanPickedLine* picked_ = nullptr;
    QWidget* diskCard_ = nullptr;
    CapacityBar* bar_ = nullptr;
    CapacityLegend* legend_ = nullptr;
};

}  // namespace vantry

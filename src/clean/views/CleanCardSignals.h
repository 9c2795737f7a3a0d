#pragma once

#include "clean/CleanReviewSection.h"

#include <QWidget>

#include <cstdint>

namespace vantry {

class KitText;
class MiniChip;

// A card's size: file-style bytes (zero spelled out), 15 semibold with
// tabular digits, the label colour, one line never cut.
class CleanSizeFigure : public QWidget {
    Q_OBJECT
public:
    explicit CleanSizeFigure(std::int64_t bytes, QWidget* parent = nullptr);
    void setBytes(std::int64_t bytes);
    KitText* text() const { return text_; }

private:
    KitText* text_;
};

// Under a card's title: "<n> items" (11 monospaced, "ink-muted") and, for a
// target whose items are deleted outright, the "Gone for good" chip
// ("xmark.bin", "amber-text-2" on clear), flowing onto a second line when
// narrow.
class CleanCardSignals : public QWidget {
    Q_OBJECT
public:
    explicit CleanCardSignals(const CleanReviewSection& section, QWidget* parent = nullptr);
    void setSection(const CleanReviewSection& section);
    KitText* count() const { return count_; }
    // The lane chip; null for the Trash and report-only lanes.
    MiniChip* laneMark() const { return laneMark_; }

private:
    KitText* count_;
    MiniChip* laneMark_ = nullptr;
};

}  // namespace vantry

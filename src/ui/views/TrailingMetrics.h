#pragma once

#include "ui/Color.h"
#include "ui/RowChevron.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <cstdint>
#include <optional>

namespace vantry {

class KitText;
class MotionScope;

// The trailing end of a list row: a file count ("1 file", "12 files"), a
// byte size ("none" below one byte) and a chevron, each in a column of fixed
// width (64, 74 and 11 pixels, 12 apart) so the figures of every row of a
// list line up whatever the rows hold. An absent figure leaves its column
// empty; a text too long for its column shrinks a little and is then cut,
// never widening it. A disclosure chevron turns down on the 0.22 s spring
// while its group is open (at once under Reduce Motion); a change to or from
// another kind of chevron swaps the glyph without a turn. With neither
// figure the whole group is hidden from assistive technology.
class TrailingMetrics : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    TrailingMetrics(std::optional<std::int64_t> files, std::optional<std::int64_t> bytes, const Color& byteTint,
                    RowChevron chevron, QWidget* parent = nullptr);

    void setFiles(std::optional<std::int64_t> files);
    void setBytes(std::optional<std::int64_t> bytes);
    void setByteTint(const Color& tint);
    void setChevron(RowChevron chevron);

    RowChevron chevron() const { return chevron_; }
    QString filesText() const;
    QString bytesText() const;
    // The chevron's turn now, degrees clockwise.
    double chevronRotation() const;
    MotionScope& chevronTurn() { return *turn_; }
    KitText* filesColumn() const { return files_; }
    KitText* bytesColumn() const { return bytesLabel_; }
    QWidget* chevronColumn() const { return glyph_; }

    static constexpr int kFilesWidth = 64;
    static constexpr int kBytesWidth = 74;
    static constexpr int kChevronWidth = 11;
    static constexpr int kSpacing = 12;

    // "1 file" for exactly one, "<n> files" for any other count.
    static QString fileCountText(std::int64_t files);

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    bool exposesChildren() const override { return hasFigures(); }
    QAccessible::State accessibleState(QAccessible::State state) const override;

private:
    bool hasFigures() const { return filesCount_ || bytesCount_; }

    std::optional<std::int64_t> filesCount_;
    std::optional<std::int64_t> bytesCount_;
    RowChevron chevron_;
    KitText* files_;
    KitText* bytesLabel_;
    QWidget* glyph_;
    MotionScope* turn_;
};

}  // namespace vantry

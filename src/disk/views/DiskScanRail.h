#pragma once

#include "disk/Scan.h"
#include "disk/ScanEngine.h"
#include "disk/ScanRail.h"
#include "disk/ScanValue.h"
#include "ui/Binding.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QVBoxLayout;

namespace vantry {

class Checkbox;
class ClearScrollArea;

// The one dial of a question row: the rule it moves, the values offered and
// the phrase that stands for the scan's name before the menu.
struct ScanRailAdjustment {
    Criterion criterion;
    std::vector<ScanValue> choices;
    std::optional<std::string> label;

    // None when the scan has no rule with a value, or fewer than two values to offer.
    static std::optional<ScanRailAdjustment> of(const Scan& scan);

    friend bool operator==(const ScanRailAdjustment&, const ScanRailAdjustment&) = default;
};

// The rail beside the All Files list: "Scan in" places (exactly one always
// selected), "Scan for" questions and "Your searches" with checkboxes, each
// with how much of the pool it catches. It keeps no state: a click writes
// the selection binding, "+" calls `onCreate` and a value menu `onAdjust`;
// new content arrives through `setContent`.
class DiskScanRail : public QWidget {
    Q_OBJECT
public:
    using Tally = std::unordered_map<UUID, ScanCount>;

    DiskScanRail(std::vector<ScanRailSection> sections, Tally tally, Binding<ScanSelection> selection,
                 std::function<void()> onCreate = {},
                 std::function<void(const Scan&, const ScanValue&)> onAdjust = {}, QWidget* parent = nullptr);

    void setContent(std::vector<ScanRailSection> sections, Tally tally);
    // The selection changed outside the rail.
    void selectionChanged();

    // "Not measured"; nothing for 0; "1 item", "2.5 MB, 1,234 items".
    static std::optional<std::string> tallyWording(const std::optional<ScanCount>& count);
    // "—" unmeasured, nothing for 0, else the grouped count.
    static std::string trailingCount(const std::optional<ScanCount>& count);

    // What is shown, for tests and the gallery.
    QWidget* placeRow(const UUID& scan) const;
    Checkbox* questionBox(const UUID& scan) const;
    QWidget* createButton() const { return create_; }
    QStringList sectionTitles() const;

    // Places a list click: the row's place, lenses untouched.
    void choosePlace(const UUID& scan);
    void toggleLens(const UUID& scan);

private:
    void rebuild();
    QWidget* questionRow(const Scan& scan);
    QWidget* placeRowFor(const Scan& scan);

    std::vector<ScanRailSection> sections_;
    Tally tally_;
    Binding<ScanSelection> selection_;
    std::function<void()> onCreate_;
    std::function<void(const Scan&, const ScanValue&)> onAdjust_;
    ClearScrollArea* scroll_;
    QWidget* content_ = nullptr;
    QWidget* create_ = nullptr;
    std::unordered_map<UUID, QWidget*> places_;
    std::unordered_map<UUID, Checkbox*> boxes_;
    QStringList titles_;
};

}  // namespace vantry

#pragma once

#include "base/Dates.h"
#include "disk/CategoryFile.h"
#include "disk/Scan.h"
#include "disk/ScanNaming.h"
#include "disk/ScanPoolIndex.h"
#include "ui/views/FloatingPanelSurface.h"

#include <QAbstractButton>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QListView;
class QVBoxLayout;

namespace vantry {

class CaughtToggle;
class DiskServicing;
class KitChoiceButton;
class KitText;
class MotionScope;
class PrimaryPillButton;
class RowActionButton;
class ScanRuleRow;


// The sheet that writes a saved scan: rules ("Find files that…") combined by
// all or any, a live measure of what they find among the files the Disk page
// already knows, a name it proposes until the user types one, and Save
// (Return, only when the scan can be saved) or Cancel (Escape). It never
// touches the disk: Save hands the scan, with an id of its own, to the disk
// service and then to `onAdd`, and dismisses.
//
// Measuring runs over the pool indexed once (names folded, kinds looked up).
// It runs in the change's handler while a measurement fits a frame; once one
// takes longer, or the pool is too large to index at once, it runs off the
// main thread keyed by the rules, places and match: the preview keeps the
// last result meanwhile, and a result is used only while its key matches.
class DiskNewScanSheet : public FloatingPanelSurface {
    Q_OBJECT
public:
    struct Inputs {
        std::vector<CategoryFile> pool;
        FileKinds kinds;
        std::optional<Scan> prefill;
        std::function<DiskServicing*()> service;
        // After the save, with the saved scan (the caller ticks it, say).
        std::function<void(const Scan&)> onAdd;
        std::function<void()> dismiss;
        // What fits on the main thread: one measurement's time, and the
        // largest pool indexed there when the sheet opens.
        std::chrono::nanoseconds frameBudget = std::chrono::milliseconds(16);
        std::size_t inlinePoolLimit = 20'000;
        // The reference time of every measurement; the sheet's making by default.
        std::optional<Date> now;
    };

    explicit DiskNewScanSheet(Inputs inputs, QWidget* parent = nullptr);
    ~DiskNewScanSheet() override;

    static constexpr int kWidth = 560;
    static constexpr double kCornerRadius = 26;

    // The panel's size for what it shows now (the shadows' room not included);
    // the sheet keeps its own height at it as rules and the list come and go.
    QSize panelSize() const;
    QSize sizeHint() const override;

    // "in 1 file", "in 1,234 files".
    static QString countText(std::int64_t count);
    // "The biggest is <name>, <size>."
    static QString biggestText(const CategoryFile& file);

    // -- the scan being written
    const std::vector<Criterion>& criteria() const { return criteria_; }
    const std::vector<DiskCategoryID>& places() const { return places_; }
    ScanMatch match() const { return match_; }
    const std::string& name() const { return name_; }
    bool named() const { return named_; }
    Scan currentScan() const;
    bool canSave() const { return currentScan().isSavable(); }
    // The attributes the pool lets a rule look at, in menu order.
    std::vector<ScanAttribute> offeredAttributes() const;

    // -- what the last measurement found (none until the first arrives)
    const std::optional<PoolMeasure>& measured() const { return measured_; }
    // The found files' paths, largest first.
    std::vector<std::string> caughtPaths() const;
    bool showsCaught() const { return showsCaught_; }
    bool measuresOffMain() const { return !inlineMeasuring_; }
    bool isMeasuring() const { return running_; }

    // -- what the user does
    void addRule();
    void removeRule(const UUID& rule);
    void setAttribute(const UUID& rule, ScanAttribute attribute);
    void setComparator(const UUID& rule, ScanComparator comparator);
    void setValue(const UUID& rule, const ScanValue& value);
    void setMatch(ScanMatch match);
    void toggleCaught();
    void save();
    void cancel();

    // -- the controls
    std::vector<ScanRuleRow*> ruleRows() const;
    KitChoiceButton* matchMenu() const { return matchMenu_; }
    QLineEdit* nameField() const { return nameField_; }
    PrimaryPillButton* saveButton() const { return save_; }
    QAbstractButton* cancelButton() const { return cancel_; }
    KitText* titleText() const { return title_; }
    KitText* totalText() const { return total_; }
    KitText* countLine() const { return count_; }
    KitText* biggestLine() const { return biggest_; }
    CaughtToggle* caughtToggle() const { return toggle_; }
    QListView* caughtList() const { return list_; }

signals:
    void measuredChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct MeasureKey {
        std::vector<Criterion> criteria;
        std::vector<DiskCategoryID> places;
        ScanMatch match = ScanMatch::all;
        friend bool operator==(const MeasureKey&, const MeasureKey&) = default;
    };

    MeasureKey currentKey() const { return {criteria_, places_, match_}; }
    Criterion* ruleWithID(const UUID& id);
    void seedFromPrefill(const std::optional<Scan>& prefill);
    void criteriaChanged(bool rebuild);
    void renameIfUnnamed();
    void measure();
    void measureOffMain();
    void rebuildRows();
    void refreshPreview();
    void refreshSave();
    void fitHeight();

    std::shared_ptr<const ScanPoolIndex> index_;
    // The pool and kinds until the first task off the main thread takes them to index.
    std::vector<CategoryFile> unindexedPool_;
    FileKinds unindexedKinds_;
    std::vector<FileKind> kindChoices_;
    KindTitles kindTitles_;
    bool useMeasured_ = false;
    bool kindsKnown_ = false;
    std::function<DiskServicing*()> service_;
    std::function<void(const Scan&)> onAdd_;
    std::function<void()> dismiss_;
    std::chrono::nanoseconds frameBudget_;
    Date now_;

    std::vector<Criterion> criteria_;
    std::vector<DiskCategoryID> places_;
    ScanMatch match_ = ScanMatch::all;
    std::string name_;
    bool named_ = false;
    UUID id_;
    std::optional<PoolMeasure> measured_;
    bool showsCaught_ = false;
    // Whether the list is coming or shown (it may still be fading out when not).
    bool listShown_ = false;
    bool inlineMeasuring_ = true;
    bool running_ = false;
    bool focusedOnce_ = false;

    KitText* title_;
    QVBoxLayout* rules_;
    KitChoiceButton* matchMenu_;
    QWidget* figures_;
    KitText* total_;
    KitText* count_;
    KitText* biggest_;
    CaughtToggle* toggle_;
    QListView* list_;
    QLineEdit* nameField_;
    QAbstractButton* cancel_;
    PrimaryPillButton* save_;
};

}  // namespace vantry

#pragma once

#include "clean/CleanFinding.h"
#include "clean/CleanLaneScope.h"
#include "clean/CleanPlan.h"
#include "clean/CleanReviewBand.h"
#include "clean/CleanRowOrder.h"
#include "clean/CleanScanSnapshot.h"
#include "clean/CleanSelection.h"
#include "clean/CleanTargetSelectionSummary.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vantry {

// The tick of one review row.
struct CleanRowSelection {
    std::string id;  // the finding's id
    bool isSelectable = false;
    bool isSelected = false;

    friend bool operator==(const CleanRowSelection&, const CleanRowSelection&) = default;
};

// The tick state of one section card.
struct CleanSectionSelection {
    std::string id;  // the section's id
    CleanTargetSelectionSummary summary;
    bool isReady = false;  // at least one of its findings is ticked

    friend bool operator==(const CleanSectionSelection&, const CleanSectionSelection&) = default;
};

// The model of the clean review page: the findings of the current scan, the
// user's ticks, their layout, the page's controls, and what a clean of the
// ticked findings does. Rows and cards are plain records held here, one per
// finding and per section; a tick republishes just its row, its card and
// the plan (by id), so a review of a hundred thousand rows stays quick. The
// band list changes only with a new scan result or a control. A look's
// layout can be made ahead, off the main thread (`prepare`), and taken in
// at once (`load`). Every observed value notifies only when it changes.
// Main thread only, but for `prepare`.
class CleanSelectionStore : public QObject {
    Q_OBJECT
public:
    explicit CleanSelectionStore(QObject* parent = nullptr);

    // The user's ticks. Not observed: after changing it other than through
    // `toggle`, call `resync()`.
    CleanSelection selection;

    // Loads a scan result (none: an empty review). The selection stays, so
    // ticks of findings with the same id apply again.
    void apply(const std::optional<CleanScanSnapshot>& snapshot);

    // What a layout reads besides the findings: the ticks and the page's controls.
    struct LayoutInputs {
        CleanSelection selection;
        CleanLaneScope lane = CleanLaneScope::all;
        std::string query;
        CleanRowOrder order = CleanRowOrder::size;
        bool ascending = false;
    };
    LayoutInputs layoutInputs() const { return {selection, lane_, query_, order_, isAscending_}; }
    class Prepared;
    // A look's findings laid out ahead of their load, as `apply` lays them
    // out; pure, on any thread.
    static Prepared prepare(std::vector<CleanFinding> findings, LayoutInputs inputs);
    // Loads a look laid out ahead, as `apply` would have: what changed since
    // its inputs were taken holds (the ticks are read into its rows again,
    // the controls pick its bands again).
    void load(Prepared prepared);

    const std::vector<CleanFinding>& findings() const { return findings_; }
    const std::vector<CleanReviewBand>& allBands() const { return laid_.allBands; }
    const std::vector<CleanReviewBand>& bands() const { return bands_; }
    const CleanPlan& plan() const { return plan_; }
    // The findings a tick can take, in scan order; listed when first asked
    // after a load, not for every load.
    const std::vector<CleanFinding>& selectableFindings() const;
    // What a clean of this review removes: the ticked findings in scan order,
    // hidden ones included.
    std::vector<CleanFinding> approvedFindings() const { return selection.tickedFindings(findings_); }

    // The row of a finding and the card of a section (found by id); made the
    // way a load makes them when the last load did not list it.
    const CleanRowSelection& row(const CleanFinding& finding);
    const CleanSectionSelection& card(const CleanReviewSection& section);
    const CleanRowSelection* rowWithID(const std::string& findingID) const;
    const CleanSectionSelection* cardWithID(const std::string& sectionID) const;
    // The id of the section that lists the finding; empty when none does.
    std::string cardOfRow(const std::string& findingID) const;
    // Every finding of a section as the last load laid it out, whatever the
    // lane and the search hide; null for a section the load did not make.
    const std::vector<CleanFinding>* cardFindings(const std::string& sectionID) const;

    // Flips one finding's tick and updates its row, its card and the plan;
    // a report-only finding changes nothing.
    void toggle(const CleanFinding& finding);
    // Brings every row, card and the plan back in line with `selection`, in
    // one pass over the rows. Each changed row is told by `rowChanged` when
    // no more than `kRowSignalLimit` changed; `ticksChanged` follows any change.
    void resync();
    static constexpr std::size_t kRowSignalLimit = 64;
    void recomputePlan();
    void refreshBands();

    const std::optional<CleanFinding>& previewing() const { return previewing_; }
    void setPreviewing(std::optional<CleanFinding> finding);
    const std::optional<CleanReviewSection>& aboutSection() const { return aboutSection_; }
    void setAboutSection(std::optional<CleanReviewSection> section);

    // The page's controls; a change rebuilds the visible bands.
    CleanLaneScope lane() const { return lane_; }
    void setLane(CleanLaneScope lane);
    const std::string& query() const { return query_; }
    void setQuery(std::string query);
    bool hasQuery() const;
    CleanRowOrder order() const { return order_; }
    void setOrder(CleanRowOrder order);
    bool isAscending() const { return isAscending_; }
    void setAscending(bool ascending);

signals:
    // A load replaced every row and card.
    void loaded();
    void rowChanged(const QString& findingID);
    // Rows changed wholesale (see `resync`): read every row shown again.
    void ticksChanged();
    void cardChanged(const QString& sectionID);
    void bandsChanged();
    void planChanged();
    void selectableFindingsChanged();
    void previewingChanged();
    void aboutSectionChanged();
    void laneChanged();
    void queryChanged();
    void orderChanged();
    void ascendingChanged();

private:
    struct SectionPlace {
        std::size_t band = 0;
        std::size_t section = 0;
    };
    // A row and the section that lists it (its index in `sectionIDs_`).
    struct RowEntry {
        CleanRowSelection row;
        std::size_t section = kNoSection;
        CleanTarget target = CleanTarget::appCaches;
        std::int64_t bytes = 0;
        CleanTickClass tick = CleanTickClass::tickedByDefault;
        CleanDisposal lane = CleanDisposal::permanent;
    };
    static constexpr std::size_t kNoSection = static_cast<std::size_t>(-1);
    // Everything a load makes of the findings and the inputs: the rows, the
    // cards, the whole layout, the bands the controls show and the plan.
    struct Layout {
        // Never copied: the index points into the rows it was made with.
        Layout() = default;
        Layout(Layout&&) = default;
        Layout& operator=(Layout&&) = default;
        Layout(const Layout&) = delete;
        Layout& operator=(const Layout&) = delete;

        // Two findings shared an id (rows then count once).
        bool sharedIDs = false;
        std::vector<CleanReviewBand> allBands;
        // Rows live in a deque (stable addresses), found by their own id.
        std::deque<RowEntry> rows;
        std::unordered_map<std::string_view, std::size_t> rowIndex;
        std::unordered_map<std::string, CleanSectionSelection> cards;
        std::vector<std::string> sectionIDs;
        std::unordered_map<std::string, SectionPlace> findingsByCard;
        std::vector<CleanReviewBand> visible;
        CleanPlan plan;

        // The entry of the row's id and whether it was added (false: an
        // earlier finding of the same id holds it).
        std::pair<RowEntry&, bool> addRow(CleanRowSelection row, std::size_t section, const CleanFinding& finding);
    };

public:
    // A look laid out ahead: moved, never copied.
    class Prepared {
    public:
        Prepared() = default;
        const std::vector<CleanFinding>& findings() const { return findings_; }

    private:
        friend class CleanSelectionStore;
        std::vector<CleanFinding> findings_;
        LayoutInputs inputs_;
        Layout layout_;
    };

private:
    // What the page's controls were when a layout was made.
    struct Controls {
        CleanLaneScope lane = CleanLaneScope::all;
        std::string query;
        CleanRowOrder order = CleanRowOrder::size;
        bool ascending = false;

        friend bool operator==(const Controls&, const Controls&) = default;
    };
    Controls controls() const { return {lane_, query_, order_, isAscending_}; }
    static Layout layOut(const std::vector<CleanFinding>& findings, const CleanSelection& selection,
                         const Controls& controls);
    // Takes the findings of a load: the selectable ones are told when they
    // change, and the sheets of the last look close.
    void takeFindings(std::vector<CleanFinding> findings);

    const CleanReviewSection* sectionAt(const SectionPlace& place) const;
    RowEntry* entry(const std::string& findingID);
    const RowEntry* entry(const std::string& findingID) const;
    void setPlan(const CleanPlan& plan);
    // Shows these bands, told only when they differ from those shown.
    void showBands(std::vector<CleanReviewBand> visible);
    void setSummary(CleanSectionSelection& card, const CleanTargetSelectionSummary& summary);
    void resyncFindingByFinding();

    std::vector<CleanFinding> findings_;
    Layout laid_;
    std::vector<CleanReviewBand> bands_;
    CleanPlan plan_;
    mutable std::optional<std::vector<CleanFinding>> selectableFindings_;
    std::optional<CleanFinding> previewing_;
    std::optional<CleanReviewSection> aboutSection_;
    CleanLaneScope lane_ = CleanLaneScope::all;
    std::string query_;
    CleanRowOrder order_ = CleanRowOrder::size;
    bool isAscending_ = false;
};

}  // namespace vantry

#pragma once

#include "leftovers/LeftoverScan.h"
#include "leftovers/LeftoversWording.h"
#include "ui/ColumnWidth.h"

#include <QWidget>

#include <chrono>

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace vantry {

class FileActionsServicing;
class HoldToConfirmButton;
class InspectorColumn;
class LeftoversAnswerCard;
class LeftoversEmptyState;
class LeftoversGroup;
class LeftoversInspectorPanel;
class LeftoversKeptForNow;
class LeftoversLookStage;
class LeftoversRemovalBar;
class LeftoversReportedLine;
class LeftoversServicing;
class LeftoversState;
class SettingsState;

struct LeftoversPageContext {
    LeftoversState* leftovers = nullptr;  // required
    SettingsState* settings = nullptr;    // the disposal; none: to the Trash
    std::function<bool()> fullDiskAccessMissing;
    std::function<bool()> fullDiskAccessGranted;  // none: never granted later
    std::function<QWidget*()> accessBanner;
    std::string home;  // for "~" in the inspector's folder lines
};

// The Leftovers page: what removed apps left behind. Before a look and
// while one runs, the look stage; then the answer card, the note when not
// every folder could be read, the firmly and the inferred attributed
// groups, the line of folders left alone, and the inspector beside the
// list for the item picked. Follows the leftovers state; acts only through
// the leftovers service of its environment, and reveals through the disk
// service's (none: the buttons do nothing).
class LeftoversPage : public QWidget {
    Q_OBJECT
public:
    explicit LeftoversPage(LeftoversPageContext context, QWidget* parent = nullptr);

    LeftoverPageState pageState() const;
    const std::set<std::string>& selection() const { return selection_; }
    const std::optional<std::string>& inspected() const { return inspected_; }
    void setInspected(std::optional<std::string> id);
    // Rebuilds from the leftovers state (on every change).
    void refresh();
    // A Full Disk Access that became granted starts a look; the page follows.
    void permissionsChanged();
    // Removes the attributed items among `ids` and lets them go from the
    // selection and the inspector; nothing when none is attributed.
    void dispose(const std::set<std::string>& ids);
    void keep(const LeftoverItem& item);
    void reveal(const LeftoverItem& item);

    LeftoversLookStage* lookStage() const { return lookStage_; }
    LeftoversAnswerCard* answerCard() const { return card_; }
    LeftoversEmptyState* emptyState() const { return empty_; }
    QWidget* incompleteNote() const { return incomplete_; }
    LeftoversGroup* watchedGroup() const { return watched_; }
    LeftoversGroup* inferredGroup() const { return inferred_; }
    LeftoversReportedLine* reportedLine() const { return reported_; }
    LeftoversKeptForNow* keptForNowList() const { return keptForNow_; }
    LeftoversInspectorPanel* inspector() const { return inspector_; }
    HoldToConfirmButton* selectionCommit() const { return selectionCommit_; }
    LeftoversRemovalBar* removalBar() const { return removalBar_; }
    InspectorColumn* inspectorColumn() const { return column_; }

    // The inspector's width, kept under "leftoversInspectorWidth". Wider than
    // 300 to 520 (360 at first): below 340 its "Show in Files" and removal
    // buttons do not fit side by side.
    static inline const ColumnWidth kInspectorColumn{"leftoversInspectorWidth", 340, 400, 600};

private:
    LeftoversServicing* service() const;
    FileActionsServicing* fileActions() const;
    DisposalPreference disposal() const;
    void clear();
    void buildResults(const LeftoverScan& scan);
    void refreshInspector();
    void selectionChanged();
    void applyChrome();
    void dropFromSelection(const std::set<std::string>& ids);
    bool selectionIsCustom(const std::set<std::string>& firm) const;

    LeftoversPageContext context_;
    std::set<std::string> selection_;
    std::set<std::string> seenIDs_;  // items the selection was set up for
    std::optional<std::string> inspected_;
    bool showingReported_ = false;

    QWidget* body_ = nullptr;
    LeftoversLookStage* lookStage_ = nullptr;
    LeftoversAnswerCard* card_ = nullptr;
    LeftoversEmptyState* empty_ = nullptr;
    QWidget* incomplete_ = nullptr;
    LeftoversGroup* watched_ = nullptr;
    LeftoversGroup* inferred_ = nullptr;
    LeftoversReportedLine* reported_ = nullptr;
    LeftoversKeptForNow* keptForNow_ = nullptr;
    InspectorColumn* column_ = nullptr;
    LeftoversInspectorPanel* inspector_ = nullptr;
    HoldToConfirmButton* selectionCommit_ = nullptr;
    LeftoversRemovalBar* removalBar_ = nullptr;
    QWidget* commitHolder_ = nullptr;
    std::optional<bool> accessGranted_;
    bool wasScanning_ = false;
    // Ages are worded against the end of the latest look.
    std::chrono::system_clock::time_point now_ = std::chrono::system_clock::now();
};

}  // namespace vantry

#pragma once

#include "disk/DiskDeletePlan.h"
#include "disk/views/ConfirmFileList.h"
#include "ui/views/AccessibleControl.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QVBoxLayout;

namespace vantry {

class ConfirmModalFrame;
class DiskScanState;
class DiskServicing;
class DiskTextButton;
class PrimaryPillButton;

// One group of a deletion: why it goes, the summary line that opens the
// list of its files (at most 200 rows, then "and N more, not listed here").
class ConfirmBand : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListedFiles = 200;

    ConfirmBand(const QString& heading, const QString& reason, const QString& meta, const std::vector<FileCandidate>& files,
                bool revealed, std::function<void(bool)> onReveal, QWidget* parent = nullptr);

    bool revealed() const { return revealed_; }
    void setRevealed(bool revealed);
    DiskTextButton* toggle() const { return toggle_; }
    // The rows listed now (none while closed).
    int listedRows() const;
    const QString& moreLine() const { return more_; }
    // The list of rows, made on first opening.
    ConfirmFileList* list() const { return rows_; }

private:
    void fill();

    std::vector<FileCandidate> files_;
    bool revealed_;
    std::function<void(bool)> onReveal_;
    DiskTextButton* toggle_;
    QWidget* list_;
    ConfirmFileList* rows_ = nullptr;
    QString more_;
};

// The last screen before a disk deletion, drawn from one plan: the groups
// that go with their evidence, the files only the user can decide about
// (Keep or Include each), the warning that nothing goes to the Trash, the
// cost, Cancel (also Escape) and the red Delete, which no key presses.
class DiskDeleteModal : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const std::string&)> onKeep;
        std::function<void(const std::string&)> onApprove;
        std::function<void()> onCancel;
        std::function<void()> onDelete;
        // Band reveal state by group, kept by the sheet across plans.
        std::function<bool(const std::string&)> isRevealed;
        std::function<void(const std::string&, bool)> onReveal;
    };

    DiskDeleteModal(const DiskDeletePlan& plan, Actions actions, QWidget* parent = nullptr);

    static QString consequence(const DiskDeletePlan& plan);
    static QString cost(const DiskDeletePlan& plan);
    static QString bandHeading(const ConfirmGround& ground);
    static QString bandReason(const ConfirmGround& ground);

    ConfirmModalFrame* frame() const { return frame_; }
    PrimaryPillButton* deleteButton() const { return delete_; }
    QAbstractButton* cancelButton() const { return cancel_; }

    // Read as a dialog named by its title, its bands and buttons inside it.
    QAccessible::Role accessibleRole() const override { return QAccessible::Dialog; }
    bool exposesChildren() const override { return true; }

    // The needs-you rows are all made (the first screenful comes with the
    // modal, the rest on the frames after it).
    bool hasAllRows() const;
    static constexpr std::size_t kFirstNeedsYouRows = 12;
    static constexpr std::size_t kLaterNeedsYouRows = 100;

private:
    QWidget* needsYouBand(const DiskDeletePlan& plan);
    void addNeedsYouRows(std::size_t count);

    Actions actions_;
    QVBoxLayout* needsYouColumn_ = nullptr;
    QWidget* needsYouEnd_ = nullptr;
    std::vector<std::pair<FileCandidate, bool>> pendingNeedsYou_;  // each file and whether it goes
    std::size_t madeNeedsYou_ = 0;
    QPointer<QWidget> lastInclude_;
    ConfirmModalFrame* frame_;
    PrimaryPillButton* delete_;
    QAbstractButton* cancel_;
};

// The review sheet: the delete confirmation of the review the disk scan
// state holds, its plan rebuilt only when the approved set or a list of the
// review changes. Keep and Include change the approved set; Cancel closes
// the review; Delete asks the disk service to delete exactly the files shown.
class DiskReviewSheet : public QWidget {
    Q_OBJECT
public:
    DiskReviewSheet(DiskScanState& scan, std::function<DiskServicing*()> service, QWidget* parent = nullptr);

    // The review's identity: its three lists' paths, sorted.
    struct Identity {
        std::vector<std::string> canBeDeleted;
        std::vector<std::string> needsYou;
        std::vector<std::string> chosenByYou;
        friend bool operator==(const Identity&, const Identity&) = default;
        static Identity of(const DiskReviewPlan& plan);
    };

    const DiskDeletePlan& plan() const { return plan_; }
    int planBuilds() const { return builds_; }
    DiskDeleteModal* modal() const { return modal_; }

private:
    void stateChanged();
    void rebuild();

    DiskScanState& scan_;
    std::function<DiskServicing*()> service_;
    std::optional<Identity> identity_;
    std::set<std::string> approvedKey_;
    DiskDeletePlan plan_;
    int builds_ = 0;
    std::set<std::string> revealed_;
    QPointer<DiskDeleteModal> modal_;
};

}  // namespace vantry

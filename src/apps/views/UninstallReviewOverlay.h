#pragma once

#include "apps/UninstallReview.h"
#include "apps/UninstallReviewWording.h"
#include "apps/services/AppsState.h"
#include "ui/views/AccessibleControl.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QScrollArea;

namespace vantry {

class CapsuleTextButton;
class FloatingActionBar;
class IconSegmentStrip;
class KitText;
class MeteredCommitButton;
class Places;
class PowerState;
class SettingsState;
class UninstallReviewBody;
class UninstallRunBody;

// What the uninstall review reads beyond the apps state. `setRemovalPermanent`
// stores the Trash-or-permanent choice (none: the segment writes nothing);
// `readDrive` measures the startup disk (none: "/" through the platform);
// `unreadablePlaces` names the places the leftover search could not read
// (none: the scan scope's and the recorded blind spots); `places` is the
// place table whose home and protected places the review judges paths by
// (none: the process's own).
struct UninstallReviewContext {
    AppsState* apps = nullptr;  // required
    SettingsState* settings = nullptr;
    PowerState* power = nullptr;
    std::function<void(bool permanent)> setRemovalPermanent;
    std::function<AppsState::Drive()> readDrive;
    std::function<std::vector<std::string>()> unreadablePlaces;
    const Places* places = nullptr;
};

// The full-window modal of one uninstall: review, progress and result on
// one surface. The header says what is reviewed, removed or was removed;
// the body is the review body or, once a run starts, the run body; the
// action bar at the foot carries the summary, the notes or the run's
// caption, the Trash-or-permanent choice, and the phase's buttons (the
// hold that commits and Cancel; Stop; Review Remaining Files and Done).
// Everything is derived from the apps state on each change; the work goes
// to the apps service of the environment (none: the selection still
// seeds, nothing is removed). Escape dismisses it except while a run goes.
// Read as a modal dialog.
class UninstallReviewModal : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit UninstallReviewModal(UninstallReviewContext context, QWidget* parent = nullptr);

    // The derived values, as last computed.
    const UninstallReviewPlan& plan() const { return plan_; }
    const UninstallModalFigures& figures() const { return figures_; }
    const std::vector<InstalledApp>& reviewApps() const { return reviewApps_; }
    const std::set<std::string>& scannedIDs() const { return scannedIDs_; }

    void prepare();
    void commit();
    void dismiss();
    void stop();
    void reviewRemainingFiles();
    void exitCommand();
    // Rebuilds from the state now (changes are otherwise gathered and applied once).
    void refresh();

    KitText* title() const { return title_; }
    KitText* subtitle() const { return subtitle_; }
    KitText* summary() const { return summary_; }
    KitText* caption() const { return caption_; }
    const std::vector<KitText*>& noteTexts() const { return noteTexts_; }
    MeteredCommitButton* commitButton() const { return commit_; }
    IconSegmentStrip* removalChoice() const { return choice_; }
    CapsuleTextButton* cancelButton() const { return cancel_; }
    CapsuleTextButton* stopButton() const { return stop_; }
    CapsuleTextButton* removingPill() const { return removing_; }
    CapsuleTextButton* reviewRemainingButton() const { return remaining_; }
    CapsuleTextButton* doneButton() const { return done_; }
    QWidget* closingNote() const { return closingNote_; }
    UninstallReviewBody* reviewBody() const { return reviewBody_; }
    UninstallRunBody* runBody() const { return runBody_; }
    FloatingActionBar* actionBar() const { return bar_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Dialog; }
    QString accessibleLabel() const override;
    bool exposesChildren() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void scheduleRefresh();
    void derive();
    void reseed();
    void buildHeader();
    void buildBody();
    void buildBar();
    bool permanentSetting() const;

    // What the plan was last made from.
    struct PlanKey {
        std::uint64_t inputs = 0;
        std::set<std::string> ids;
        bool permanent = false;
        bool helper = false;
        friend bool operator==(const PlanKey&, const PlanKey&) = default;
    };

    // The home of the review's places.
    std::string home() const;

    UninstallReviewContext context_;
    // What the deletion guard keeps and what the helper cannot reach, for the review's places.
    GuardReasons guard_;
    std::set<std::string> outOfReach_;
    bool pending_ = false;
    std::uint64_t planInputs_ = 0;
    std::optional<PlanKey> planKey_;
    UninstallReviewPlan plan_;
    UninstallModalFigures figures_;
    UninstallSelection::Tally tally_;
    std::vector<InstalledApp> reviewApps_;
    std::set<std::string> departedIDs_;
    std::set<std::string> packaged_;
    std::set<std::string> scannedIDs_;
    std::optional<std::set<std::string>> seededFor_;
    std::vector<std::string> unreadable_;

    QWidget* headerRow_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* barHolder_ = nullptr;
    KitText* title_ = nullptr;
    KitText* subtitle_ = nullptr;
    KitText* summary_ = nullptr;
    KitText* caption_ = nullptr;
    std::vector<KitText*> noteTexts_;
    QWidget* closingNote_ = nullptr;
    MeteredCommitButton* commit_ = nullptr;
    IconSegmentStrip* choice_ = nullptr;
    CapsuleTextButton* cancel_ = nullptr;
    CapsuleTextButton* stop_ = nullptr;
    CapsuleTextButton* removing_ = nullptr;
    CapsuleTextButton* remaining_ = nullptr;
    CapsuleTextButton* done_ = nullptr;
    UninstallReviewBody* reviewBody_ = nullptr;
    UninstallRunBody* runBody_ = nullptr;
    FloatingActionBar* bar_ = nullptr;
};

// Lays the modal, over a scrim, across its parent while the apps state has
// review ids; hidden otherwise. The scrim takes every click.
class UninstallReviewOverlay : public QWidget {
    Q_OBJECT
public:
    explicit UninstallReviewOverlay(UninstallReviewContext context, QWidget* parent = nullptr);

    UninstallReviewModal* modal() const { return modal_; }
    // Covers `area` of the parent.
    void place(const QRect& area);

signals:
    void visibilityChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void reviewChanged();

    UninstallReviewContext context_;
    UninstallReviewModal* modal_ = nullptr;
    bool open_ = false;
};

}  // namespace vantry

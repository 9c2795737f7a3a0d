#pragma once

#include "overview/OverviewSheet.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace vantry {

class MotionScope;
class VantryModel;

// The main window's sheets: one at a time, over a scrim that covers the
// whole window and takes every click, the card centred. The model's flags
// raise them; when several are raised they come in this order, each after
// the one before has been dismissed: onboarding, the free-up screens (while
// a free-up runs or shows its outcome and no popover is open), Battery Saver, memory
// rescue, About, the disk review, the overview's metric or profile sheet,
// the AI page's transcripts browser.
// (Settings is a window of its own.) Dismissing a sheet lowers its
// flag (only while it is raised); dismissing onboarding instead completes
// onboarding through the app shell, so it does not come back, and
// dismissing the review cancels it through the disk service. Onboarding is
// the first-run flow, which ends itself through the app shell too. A sheet
// not built yet is a plain card naming it with a Close button.
// Escape dismisses too (a sheet that answers Escape itself is asked first). Reads `services` from the environment.
class SheetHost : public QWidget {
    Q_OBJECT
public:
    enum class Sheet { onboarding, freeUp, batterySaver, memoryRescue, about, diskReview, overviewSheet, transcripts };

    SheetHost(VantryModel& model, QWidget* parent);

    std::optional<Sheet> current() const { return current_; }
    // The card shown now.
    QWidget* card() const { return card_; }
    // How far the card still sits below its place, as a share of its rise:
    // the About sheet comes up on a quick spring unless motion is reduced.
    const MotionScope& rise() const { return *rise_; }
    static constexpr int kRisePixels = 24;
    // Dismisses the sheet shown, as its own close control does.
    void dismissCurrent();

    // The title of a sheet's placeholder card.
    static QString placeholderTitle(Sheet sheet);
    // Whether the model raises a sheet now.
    static bool isRaised(const VantryModel& model, Sheet sheet);
    static bool anyRaised(const VantryModel& model);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isRaised(Sheet sheet) const { return isRaised(model_, sheet); }
    void refresh();
    void present(Sheet sheet);
    void close();
    QWidget* makeCard(Sheet sheet);
    void placeCard();

    VantryModel& model_;
    std::optional<Sheet> current_;
    QPointer<QWidget> card_;
    // The overview sheet the card shows, to follow the model to another one.
    std::optional<OverviewSheet> shownOverview_;
    MotionScope* rise_;
};

}  // namespace vantry

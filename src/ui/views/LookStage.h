#pragma once

#include "ui/WorkingReadoutsModel.h"
#include "ui/views/ScanStage.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace vantry {

// A page before a look and while one runs: the shared scan stage with the
// page's artwork and, while access is missing, the page's access banner
// above the launch button, centred and at most 880 wide. The page says what
// each of its states shows; this places it.
class LookStage : public QWidget {
    Q_OBJECT
public:
    ScanStage* stage() const { return stage_; }
    // The banner shown now, if any.
    QWidget* banner() const { return banner_; }

    static constexpr double kLaunchEdge = 184;
    static constexpr double kWorkingEdge = 124;
    static constexpr int kBannerWidth = 880;

    // What the stage shows for one state of the page.
    struct Look {
        bool looking = false;
        bool accessMissing = false;
        ScanStage::Texts texts;
        WorkingReadoutsModel readouts;
    };

protected:
    // `banner` makes the access banner (none offers none).
    LookStage(ScanStage::Subject subject, Look look, std::function<void()> start, std::function<QWidget*()> banner,
              QWidget* parent);

    // Moves the stage to `look`; its texts and the banner change only with the access.
    void showLook(Look look);

private:
    void refreshBanner();

    bool accessMissing_;
    std::function<QWidget*()> makeBanner_;
    QWidget* banner_ = nullptr;
    ScanStage* stage_;
};

// A look stage over the progress record of one page's look: the state it
// shows, kept to move on from, and the stop its readouts offer. The page
// gives its artwork, what each state looks like, and how the artwork shows
// a look running.
template <class Progress>
class LookStageOf : public LookStage {
public:
    struct State {
        bool isLooking = false;
        std::optional<Progress> progress;
        bool fullDiskAccessMissing = false;
    };
    using LookOf = Look (*)(const State& state, const std::function<void()>& stop);

    void setState(State state) {
        state_ = std::move(state);
        artworkLooking(state_.isLooking);
        showLook(lookOf_(state_, stop_));
    }
    const State& state() const { return state_; }

protected:
    LookStageOf(ScanStage::Subject subject, LookOf lookOf, State state, std::function<void()> start,
                std::function<void()> stop, std::function<QWidget*()> banner, QWidget* parent)
        : LookStage(std::move(subject), lookOf(state, stop), std::move(start), std::move(banner), parent),
          lookOf_(lookOf),
          state_(std::move(state)),
          stop_(std::move(stop)) {}

    // The artwork (`stage()->artwork()`) shows whether a look runs.
    virtual void artworkLooking(bool looking) = 0;

private:
    LookOf lookOf_;
    State state_;
    std::function<void()> stop_;
};

}  // namespace vantry

#pragma once

#include "docket/DocketTask.h"
#include "docket/views/DocketPageHeader.h"
#include "docket/views/DocketRail.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class QScrollArea;

namespace vantry {

class DetailSheetPresenter;
class DocketState;
class SeenRefresh;

// What the digest's band reaches outside itself. Any of it may be empty: a
// missing callback makes its control do nothing, a missing wording says
// nothing.
struct DocketBandContext {
    // The verb of a task, and the assistant (default: the digest service
    // of the environment's services).
    std::function<void(const DocketTask&)> perform;
    // The Checkup page, the assistant, and the record of what was cleaned.
    std::function<void()> checkup;
    std::function<void()> ask;
    std::function<void()> openRecord;
    // Opens the sheet that explains a task, and the review of all of them.
    std::function<void(const DocketTask&)> explain;
    std::function<void()> review;
    // The overview's words: the greeting, stamp and verdict for the digest,
    // and the count phrase of the review ("one thing is worth doing").
    std::function<DocketHeaderWords(const Docket&)> words;
    std::function<std::string(int)> waitingPhrase;
    // "Last cleaned …" of the newest clean, if it freed anything; a cleanup
    // runs now (default: the clean service of the environment's services).
    std::function<std::optional<std::string>()> lastCleaned;
    // A cleanup runs now; the assistant can answer now.
    std::function<bool()> cleaning;
    std::function<bool()> asksAbout;
};

// The digest as the overview shows it, over the one `DocketState` every
// surface shares: the header (greeting, mood and verdict; `header()`, which a
// page may pin above its scrolling), the rail of cards on the board's
// columns (bones until the digest has looked; "Nothing is waiting" and the
// two offers when nothing waits; a receipt where a verb has just done its
// work; a job that reports while its quit or close runs), then, once it has
// looked, the foot. It follows the state's digest, receipt and endings as
// they change; skips and mutes go to the state. Its width is the pane: the
// columns are those of the pane less 40 on each side.
class DocketBand : public QWidget {
    Q_OBJECT
public:
    DocketBand(DocketState& state, DocketBandContext context, DocketHeaderScroll* scroll,
               QWidget* parent = nullptr);

    ~DocketBand() override;

    static constexpr double kMargin = 40;

    DocketPageHeader* header() const { return header_; }
    DocketRail* rail() const { return rail_; }
    DocketAnytimeFoot* foot() const { return foot_; }
    // The header is placed by the page (pinned), not by the band.
    void releaseHeader();

    // The verb of a task and the ask offered at any time: the context's,
    // else the digest service's from the environment.
    void perform(const DocketTask& task);
    void ask();
    std::optional<std::string> lastCleaned() const;
    bool cleaning() const;

    // The slots and mood as they read now.
    std::vector<DocketRailCard> railSlots() const;
    VantryExpression expression() const;
    std::optional<QString> reviewLabel() const;
    BentoLattice lattice() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

public slots:
    void refresh();
    // A refresh for news of the docket or the board: at once, or once the
    // window off screen is seen again.
    void refreshWhenSeen();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SeenRefresh* seen_ = nullptr;
    void relayout();
    std::optional<std::tuple<int, std::vector<DocketWithheld>, bool>> footFrom() const;
    void rebuildFoot();
    void askForLayoutIfMoved();

    DocketState& state_;
    DocketBandContext context_;
    DocketPageHeader* header_;
    bool ownsHeader_ = true;
    DocketRail* rail_;
    DocketAnytimeFoot* foot_ = nullptr;
    // What the foot was made from: set aside, withheld, tasks waiting.
    std::optional<std::tuple<int, std::vector<DocketWithheld>, bool>> footMadeFrom_;
    // The width and height the page was last asked to lay the band out at.
    std::pair<int, int> laidOut_{-1, -1};
    // The width and top margin of the last refresh that placed anything.
    std::tuple<int, int> refreshedAt_{-1, -1};
};

// The dashboard page: the band with its header pinned at the top while the
// rest scrolls beneath it (the header folds with the scroll and an opaque
// scrim of the page's ground fades in behind it), and the sheets of the
// digest: the review of every waiting task, the explanation of one, and
// Quick Plunge's panel for the record of what was cleaned.
// Coming on screen empties the remembered order.
class DocketPage : public QWidget {
    Q_OBJECT
public:
    DocketPage(DocketState& state, DocketBandContext context, QWidget* parent = nullptr);

    // Above the header, in the page's own margin.
    static constexpr int kTopInset = 24;

    DocketBand* band() const { return band_; }
    DocketHeaderScroll* scroll() const { return scroll_; }
    QScrollArea* scroller() const { return scroller_; }
    DetailSheetPresenter* sheets() const { return sheets_; }
    QWidget* scrim() const { return scrim_; }
    // Puts `below` under the band in the same scroll (the overview's board
    // and strip); the page keeps the header pinned over both.
    void setBelow(QWidget* below);
    QWidget* below() const { return below_; }
    // Opens the review, the sheet of one task, or Quick Plunge's panel.
    void openReview();
    void explain(const DocketTask& task);
    void openRecord();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void relayout();

    DocketState& state_;
    DocketHeaderScroll* scroll_;
    DocketBand* band_;
    QScrollArea* scroller_;
    QWidget* body_;
    QWidget* below_ = nullptr;
    QWidget* scrim_;
    DetailSheetPresenter* sheets_ = nullptr;
    std::optional<QString> opened_;
    std::optional<DocketTask> explained_;
};

}  // namespace vantry

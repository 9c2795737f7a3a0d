#pragma once

#include "apps/NotchLeftoversMove.h"
#include "apps/UninstallReview.h"
#include "apps/UninstallSelection.h"
#include "docket/DocketSentences.h"
#include "docket/DocketTask.h"
#include "notch/NotchAnnouncement.h"
#include "overview/WidgetTone.h"
#include "overview/views/WidgetCard.h"
#include "ui/views/AccessibleControl.h"

#include <functional>
#include <optional>

class QVariantAnimation;

namespace vantry {

class DocketCardHero;
class DocketParagraph;
class DocketVerb;
class NotchDismiss;
class NotchExpansion;
class NotchLeftoversList;
class NotchLeftoversTail;

// What one rendering of the card is made from; the announcement view owns
// the selection, the expansion, the pointer and the tail.
struct NotchCardInputs {
    NotchAnnouncement announcement = NotchAnnouncement::looking({});
    // The review plan of an offer (for its own disposal); none otherwise.
    std::optional<UninstallReviewPlan> plan;
    UninstallSelection selection;
    bool expanded = false;
    bool pointerInside = false;
    double topAnchorHeight = 0;
    std::optional<NotchTail> tail;
};

// A thin bar whose segment sweeps across while the leftovers are looked
// for; it runs only while shown. Read as the task's running sentence.
class NotchProgressBar : public QWidget {
    Q_OBJECT
public:
    NotchProgressBar(const Color& tint, QWidget* parent = nullptr);
    static constexpr int kHeight = 4;
    bool isRunning() const;
    QSize sizeHint() const override { return {100, kHeight}; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Color tint_;
    QVariantAnimation* sweep_;
};

// The content of the leftovers panel, worded as an attention-digest card on
// the ink ground: the hero (the apps' icons), the lede and the note; a
// sweeping bar while looking (not under Reduce Motion); when open, the
// tick list and its tail (an offer that can be acted on) or the removed
// apps; and the verb: "Hold to move 12 MB to the Trash" held 1.4 s, the
// review, Full Disk Access, the running sentence, or the tail's line once
// committed. The header of an offer or an ask opens the review; the close
// button shows while the pointer is over the panel and no move runs.
// Decisions go back through `act` and `commit`; ticks through `write`.
// The card paints no ground of its own: the announcement view paints it.
class NotchCard : public WidgetCard {
    Q_OBJECT
public:
    static constexpr double kPadding = 14;
    static constexpr double kDismissInset = 9;

    NotchCard(NotchCardInputs inputs, std::function<void(const NotchOutcome&)> act,
              std::function<void(const NotchLeftoversCommit&)> commit,
              std::function<void(const UninstallSelection&)> write, QWidget* parent = nullptr);
    ~NotchCard() override;

    void setInputs(NotchCardInputs inputs);
    const NotchCardInputs& inputs() const { return inputs_; }

    const DocketTask& task() const { return task_; }
    DocketSentences sentences() const;
    // An offer that can be acted on from the panel, with a removable item.
    bool canCommit() const;
    WidgetTone tone() const;
    // The first three subjects' names as a list ("Foo, Bar, and Baz").
    QString heroLabel() const;

    // The height at `width`, open or at rest.
    double heightFor(double width, bool expanded) const;

    DocketCardHero* hero() const { return hero_; }
    DocketParagraph* lede() const { return lede_; }
    DocketParagraph* note() const { return note_; }
    NotchProgressBar* progress() const { return progress_; }
    NotchLeftoversList* list() const { return list_; }
    NotchLeftoversTail* leftoversTail() const { return tail_; }
    NotchExpansion* expansion() const { return expansion_; }
    DocketVerb* verb() const { return verb_; }
    NotchDismiss* dismiss() const { return dismiss_; }
    // Where a click on the header opens the review (empty while looking).
    QRect headerRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double layOut(double width, bool expanded, bool apply) const;
    void rebuildTask();
    void rebuildSection();
    void rebuildVerb();
    void review();

    NotchCardInputs inputs_;
    std::function<void(const NotchOutcome&)> act_;
    std::function<void(const NotchLeftoversCommit&)> commit_;
    std::function<void(const UninstallSelection&)> write_;
    DocketTask task_;
    DocketCardHero* hero_ = nullptr;
    DocketParagraph* lede_ = nullptr;
    DocketParagraph* note_ = nullptr;
    NotchProgressBar* progress_ = nullptr;
    QWidget* section_ = nullptr;
    NotchLeftoversList* list_ = nullptr;
    NotchLeftoversTail* tail_ = nullptr;
    NotchExpansion* expansion_ = nullptr;
    DocketVerb* verb_ = nullptr;
    NotchDismiss* dismiss_ = nullptr;
};

}  // namespace vantry

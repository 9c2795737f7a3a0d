/*
 * Turns docket tasks into two sheets: plain content with callbacks for a single task, and a widget
 * that lists all the waiting ones. The list is never edited row by row; fill() replaces its whole
 * content, once at construction and again on each docketChanged. Skip, mute and bring-back go
 * straight to the DocketState. Both sheets keep a pointer or reference to that state, so it must
 * outlive them and their callbacks.
 */
#include "docket/views/DocketSheets.h"

#include "base/CountWording.h"
#include "docket/services/DocketState.h"
#include "docket/views/DocketCard.h"
#include "ui/views/DetailSheetSlots.h"
#include "ui/views/ShadowPainter.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

// Optional parts stay unset when the task has nothing for them: no evidence means no items label,
// and an empty verb means no action label.
QuickActionSheetContent docketTaskSheet(const DocketTask& task, std::function<void(const DocketTask&)> perform,
                                        DocketState& state) {
    QuickActionSheetContent content;
    content.title = QObject::tr("What is waiting").toStdString();
    content.hero = task.claim;
    content.heroDetail = task.cost;
    if (!task.evidence.empty()) content.itemsLabel = QObject::tr("What Vantry counted").toStdString();
    for (const auto& item : task.evidence) {
        content.items.push_back({item.id, item.name, item.detail, std::nullopt, item.iconPath, std::nullopt, {}});
    }
    if (!task.verb.empty()) content.actionLabel = task.verb;
    content.outcome = task.irreversible
                          ? QObject::tr("This one cannot be undone, so the band asks you to hold it.").toStdString()
                          : QObject::tr("Nothing changes until you press it.").toStdString();
    // Holds copies of the task and the callback, so the content can outlive the arguments it was
    // built from. An empty callback makes the press do nothing.
    content.action = [task, perform] {
        if (perform) perform(task);
    };
    // An irreversible fix is held here as on the card.
    content.actionHolds = task.irreversible;
    content.linkTitle = task.muteLabel;
    // The link captures the state by pointer and the key by value, so it needs neither the task
    // nor this call to last.
    DocketState* target = &state;
    const std::string key = task.muteKey;
    content.link = [target, key] { target->mute(key); };
    content.about = task.about;
    content.aboutLabel = QObject::tr("What this is").toStdString();
    return content;
}

namespace {

// The rows of the review, with the shadow a hovered row casts.
class ReviewRows : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // A row cannot paint beyond its own edges, so the list paints the shadow behind it, at an
    // alpha of 0.07 when the hover amount is 0.5.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (QObject* child : children()) {
            auto* card = qobject_cast<DocketCard*>(child);
            if (!card || card->hoverAmount() <= 0) continue;
            QColor shade(0, 0, 0);
            shade.setAlphaF(static_cast<float>(0.14 * card->hoverAmount()));
            ShadowPainter::paint(painter, QRectF(card->geometry()), DocketCard::kRowRadius,
                                 Shadow{shade, 12, QPointF(0, 4)});
        }
    }
};

}  // namespace

DocketReviewSheet::DocketReviewSheet(Docket docket, DocketState& state,
                                     std::function<void(const DocketTask&)> explain,
                                     std::function<std::string(int)> waitingPhrase, QWidget* parent)
    : QWidget(parent), state_(state), explain_(std::move(explain)), waitingPhrase_(std::move(waitingPhrase)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The first fill uses the docket passed in; later ones read the state's current docket. The
    // layout must already be in place, because fill() casts it without a check.
    fill(docket);
    // An open sheet says what the digest says now, never what it said when it opened.
    connect(&state_, &DocketState::docketChanged, this, [this] { fill(state_.docket()); });
}

void DocketReviewSheet::fill(const Docket& docket) {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // The old content is hidden at once but deleted later, so a refill set off from one of its
    // rows or its link does not destroy that widget during its own callback.
    if (content_) {
        layout->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    // These point into the old content, so they are dropped before its deferred deletion runs.
    rows_.clear();
    bringBack_ = nullptr;
    content_ = new QWidget;
    layout->addWidget(content_);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new DetailSheetEyebrow(tr("What is waiting")));
    column->addSpacing(10);
    // The count of the rows below, the count the verdict says.
    const int count = static_cast<int>(docket.tasks.size());
    // Without a phrase callback the headline is simply empty.
    headline_ = QString::fromStdString(capitalizingFirstLetter(waitingPhrase_ ? waitingPhrase_(count) : std::string()));
    detail_ = hasUrgentTask(docket.tasks) ? tr("One of them is costing you something now.")
                                          : tr("None of them is urgent.");
    column->addWidget(new DetailSheetHero(headline_, detail_));

    auto* list = new ReviewRows;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    DocketState* target = &state_;
    for (const DocketTask& task : docket.tasks) {
        // One closure serves both opening the row and the menu's first item, so the two cannot
        // drift apart.
        auto open = [explain = explain_, task] {
            if (explain) explain(task);
        };
        // Rows are made as not working, without a decisions button and with an empty verb
        // callback; skip and mute are reached through the menu attached below.
        auto* card = new DocketCard(DocketCardContent{DocketCardContent::Job{task, false}}, DocketCardArrangement::row,
                                    {}, std::nullopt, open, {});
        card->setTone(isUrgent(task.kind) ? WidgetTone::amber : WidgetTone::standard);
        // The two menu actions use different keys: skipping goes by the task's id, muting by its
        // mute key.
        const std::string id = task.id;
        const std::string key = task.muteKey;
        DocketDecisions{tr("What is this?"), QString::fromStdString(task.muteLabel), open,
                        [target, id] { target->skip(id); }, [target, key] { target->mute(key); }}
            .attachRowMenu(card);
        // The shadow lies outside the row, so the list has to repaint when the row's hover amount
        // moves.
        QObject::connect(card, &DocketCard::hoverAmountChanged, list, qOverload<>(&QWidget::update));
        rows->addWidget(card);
        rows_.push_back(card);
    }
    column->addWidget(new DetailSheetSection(tr("Each with its own fix"), list));
    column->addWidget(new DetailSheetNote(tr("About this list"),
                                          tr("Vantry only lists what it has been able to read. Anything it could not "
                                             "look at is left out rather than reported as nothing to do.")));
    // The link appears only when bringBackLabel() has a text for the two counts; otherwise
    // bringBack_ stays null.
    if (auto label = bringBackLabel(docket.putAside, docket.silenced)) {
        // Undoes both ways of putting a task away. Should the first call refill the sheet, this
        // closure is still alive for the second, since the old link is only deleted later.
        bringBack_ = new DetailSheetLink(QString::fromStdString(*label), [target] {
            target->unmuteAll();
            target->unskipAll();
        });
        column->addWidget(bringBack_);
    }
    // Takes up the spare height at the bottom, so a short list stays at the top of the sheet.
    column->addStretch(1);
}

}  // namespace vantry

/*
 * Turns a Docket into a column of widgets and reports clicks on them through the Actions
 * callbacks. setDocket is the way in: it ignores a docket equal to the one shown and otherwise
 * clears the column and builds it again, so the widget pointers hold for one build only. With two
 * cards, the wheel filter or the scroll area itself moves the horizontal bar; each change of its
 * value restarts snapTimer_, and snap then brings the row to rest.
 */
#include "app/views/PopoverDocketBand.h"

#include "docket/views/DocketCard.h"
#include "docket/views/DocketDecisions.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/TextFit.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vantry {

namespace {

// A mouse wheel turned up or down moves the pair of cards sideways: the row
// has no height to scroll and shows no bar, and a wheel has no sideways turn.
class SidewaysWheel final : public QObject {
public:
    explicit SidewaysWheel(QScrollArea* scroller) : QObject(scroller), scroller_(scroller) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Touchpad pixels count as they are; a wheel that reports only angles gives half of them,
        // so a notch of 120 moves the row 60 pixels.
        const QPoint turn = wheel->pixelDelta().isNull() ? wheel->angleDelta() / 2 : wheel->pixelDelta();
        // A turn that is mainly sideways, or exactly diagonal, goes on to the scroll area, which
        // handles it itself.
        if (std::abs(turn.y()) <= std::abs(turn.x())) return false;
        QScrollBar* bar = scroller_->horizontalScrollBar();
        // Turning down gives a negative y, so the value grows: from 0, a turn of -60 leads to 60.
        // setValue keeps to the bar's range, so the ends need no check here.
        bar->setValue(bar->value() - turn.y());
        return true;
    }

private:
    QScrollArea* scroller_;
};

// The skeleton of a task card, drawn until the digest has looked, or has
// nothing yet while some reading behind it has not answered.
class BandPlaceholder final : public QWidget {
public:
    explicit BandPlaceholder(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("docketPlaceholder"));
        setFixedSize(PopoverDocketBand::kWidth, PopoverDocketBand::kCardHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ViewEnvironment environment = KitEnvironment::of(this);
        painter.fillPath(ContinuousShape::roundedRect(QRectF(rect()), 14), qcolor(Color("widget-paper"), environment));
        const QColor bone = qcolor(Color("widget-ink").opacity(0.09), environment);
        auto bar = [&](QRectF box, double radius) {
            painter.fillPath(ContinuousShape::roundedRect(box, radius), bone);
        };
        // The bars hang off the middle line. At 64 tall it lies at 32: the two text bars cover 20
        // to 31 and 35 to 44, and the block at the right covers 20 to 44.
        const double middle = height() / 2.0;
        bar(QRectF(12, middle - 10, 30, 20), 5);
        bar(QRectF(52, middle - 12, 150, 11), 3);
        bar(QRectF(52, middle + 3, 96, 9), 3);
        bar(QRectF(width() - 12 - 74, middle - 12, 74, 24), 8);
    }
};

// Clips the sideways row to the band's rounded corners.
class RoundedViewport final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // A mask is in the widget's own coordinates, so each resize needs a new one. It clips the
        // cards inside too, and since the viewport stays put while the row moves, the corners stay
        // round at every scroll position.
        setMask(QRegion(ContinuousShape::roundedRect(QRectF(rect()), 14).toFillPolygon().toPolygon()));
    }
};

// A band card is 64 tall, or as tall as its lede's lines beside its whole
// verb need.
int cardHeight(const std::vector<DocketCard*>& cards, int width) {
    // The plain height is the floor: cards that need 58 and 80 give 80, and an empty list gives
    // 64.
    int height = PopoverDocketBand::kCardHeight;
    for (const DocketCard* card : cards) height = std::max(height, card->heightForWidth(width));
    return height;
}

}  // namespace

PopoverDocketBand::PopoverDocketBand(Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("docketBand"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(kSpacing);
    setFixedWidth(kWidth);
    snapTimer_.setSingleShot(true);
    // Each change of the scroll value starts the wait again, so snap runs only after the row has
    // been still for 120 ms.
    snapTimer_.setInterval(120);
    connect(&snapTimer_, &QTimer::timeout, this, &PopoverDocketBand::snap);
}

std::vector<DocketCard*> PopoverDocketBand::cards() const {
    std::vector<DocketCard*> shown;
    for (const auto& card : cards_)
        if (card) shown.push_back(card);
    return shown;
}

void PopoverDocketBand::setDocket(const Docket& docket) {
    // built_ lets the first call through: a docket equal to the default one would otherwise pass
    // for no change and leave the band without its skeleton.
    if (built_ && docket == docket_) return;
    docket_ = docket;
    built_ = true;
    rebuild();
}

void PopoverDocketBand::rebuild() {
    // The pointers below refer to widgets of the column just cleared. They are reset before the
    // early return, because showsPlaceholder, reviewLink and a snap still waiting on its timer
    // tell by null what this build lacks.
    ChildSwap::clear(column_);
    placeholder_ = nullptr;
    scroller_ = nullptr;
    review_ = nullptr;
    cards_.clear();

    // Nothing to show yet, and not every reading has answered: still looking.
    if (!docket_.looked || (!docket_.complete && docket_.tasks.empty())) {
        placeholder_ = new BandPlaceholder(this);
        hideFromAccessibility(placeholder_);
        column_->addWidget(placeholder_);
        return;
    }
    // With no tasks at this point every reading has answered, so nothing is added and the band
    // stays an empty column.
    const std::size_t shown = std::min<std::size_t>(docket_.tasks.size(), 2);
    auto makeCard = [this](const DocketTask& task, int position, QWidget* parent) {
        // The closures hold their own copy of the task, since the next setDocket overwrites
        // docket_.
        auto open = [this, task] {
            if (actions_.perform) actions_.perform(task);
            if (actions_.openDashboard) actions_.openDashboard();
        };
        auto act = [this, task] {
            if (actions_.perform) actions_.perform(task);
        };
        auto* card = new DocketCard(DocketCardContent{DocketCardContent::Job{task, false}}, DocketCardArrangement::row,
                                    DocketTextReservation{}, std::nullopt, open, act, parent);
        card->setTone(position == 0 ? WidgetTone::amber : WidgetTone::standard);
        card->setObjectName(QString::fromStdString(task.id));
        DocketDecisions decisions{tr("What is this?"), QString::fromStdString(task.muteLabel),
                                  actions_.openDashboard,
                                  [skip = actions_.skip, id = task.id] {
                                      if (skip) skip(id);
                                  },
                                  [mute = actions_.mute, key = task.muteKey] {
                                      if (mute) mute(key);
                                  }};
        decisions.attachRowMenu(card);
        cards_.emplace_back(card);
        return card;
    };
    if (shown == 1) {
        DocketCard* card = makeCard(docket_.tasks.front(), 0, this);
        card->setFixedSize(kWidth, cardHeight({card}, kWidth));
        column_->addWidget(card);
    } else if (shown == 2) {
        scroller_ = new QScrollArea(this);
        scroller_->setObjectName(QStringLiteral("docketScroller"));
        scroller_->setViewport(new RoundedViewport);
        scroller_->setFrameShape(QFrame::NoFrame);
        scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller_->setFixedSize(kWidth, kCardHeight);
        scroller_->setAutoFillBackground(false);
        scroller_->viewport()->setAutoFillBackground(false);
        auto* row = new QWidget;
        row->setAutoFillBackground(false);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(kSpacing);
        std::vector<DocketCard*> pair;
        for (int i = 0; i < 2; ++i) {
            DocketCard* card = makeCard(docket_.tasks[static_cast<std::size_t>(i)], i, row);
            line->addWidget(card);
            pair.push_back(card);
        }
        // The two cards scroll as one row: both as tall as the taller.
        const int height = cardHeight(pair, kPairedCardWidth);
        for (DocketCard* card : pair) card->setFixedSize(kPairedCardWidth, height);
        // The row is 2 * 304 + 8 = 616 wide in a viewport of 344, so the bar runs from 0 to 272
        // and 32 pixels of the other card show at either end.
        row->setFixedSize(2 * kPairedCardWidth + kSpacing, height);
        scroller_->setFixedSize(kWidth, height);
        scroller_->setWidget(row);
        connect(scroller_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { snapTimer_.start(); });
        // This has to follow setViewport, or the filter would sit on the viewport that was
        // replaced. As the filter installed last, it sees a wheel event before the scroll area's
        // own.
        scroller_->viewport()->installEventFilter(new SidewaysWheel(scroller_));
        TextFit::scrollsWithoutBar(scroller_, Qt::Horizontal);
        column_->addWidget(scroller_);
    }
    if (docket_.tasks.size() >= 3) {
        review_ = new DocketTextButton(tr("Review all %1").arg(docket_.tasks.size()), std::nullopt, true, true,
                                       std::nullopt, [this] {
                                           if (actions_.reviewAll) actions_.reviewAll();
                                       },
                                       this);
        review_->setObjectName(QStringLiteral("reviewAll"));
        column_->addWidget(review_, 0, Qt::AlignLeft);
    }
}

// The nearer end wins, and the exact middle goes to the second card: with a range of 272, a value
// of 135 returns to 0 and 136 goes on to 272.
void PopoverDocketBand::snap() {
    if (!scroller_) return;
    QScrollBar* bar = scroller_->horizontalScrollBar();
    // Rest on a whole card: the first, or the second at its end.
    const int target = bar->value() * 2 < bar->maximum() ? 0 : bar->maximum();
    // Setting the value starts the timer once more; that second snap finds the row on its target
    // and changes nothing, which ends the chain.
    if (bar->value() != target) bar->setValue(target);
}

}  // namespace vantry

/*
 * Keeps a column of six fixed holders in step with one model. The constructor makes the holders,
 * and every new model runs refresh(), which creates a part the first time it is needed, updates it
 * in place afterwards and shows or hides its holder. Parts are hidden and not deleted, so a part
 * pointer stays null until first use and valid from then on. An environment change only needs the
 * ticker's text set again, as this is the one text here that is chosen by Reduce Motion.
 */
#include "ui/views/WorkingReadouts.h"

#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/HeroReadout.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/PillButton.h"
#include "ui/views/ShimmerText.h"
#include "ui/views/Spinner.h"
#include "ui/views/StaggeredAppear.h"
#include "ui/views/TextFit.h"
#include "ui/views/WorkingPlaceReadout.h"
#include "ui/views/WorkingProgressBar.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>

#include <cmath>

namespace vantry {

namespace {

// QProgressBar counts in whole numbers, so a share is drawn in thousandths: 0.25 becomes 250.
constexpr int kLinearScale = 1000;

// A missing value becomes an empty string; callers that must tell the two apart test the optional
// itself.
QString text(const std::optional<std::string>& value) {
    return QString::fromStdString(value.value_or(std::string()));
}

QFont tickerFont() {
    return kitFont(FontSpec{11, FontWeight::regular, FontDesign::monospaced});
}

}  // namespace

WorkingTicker::WorkingTicker(QWidget* parent) : QWidget(parent) {
    hideFromAccessibility(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMaximumWidth(WorkingReadouts::kPlaceWidth);
}

// Both calls are needed: the width hint follows the text, and a text of the same width still has
// to be repainted.
void WorkingTicker::setText(const QString& text) {
    text_ = text;
    updateGeometry();
    update();
}

// Cut afresh for the present width on each call, so a resize needs no stored result to be renewed.
QString WorkingTicker::shownText() const {
    return TextFit::line(text_, tickerFont(), width(), TextCut::head, this);
}

// The hint stops at the column's width: a path of 900 pixels asks for 520, one of 200 asks for
// 200.
QSize WorkingTicker::sizeHint() const {
    const QFontMetrics metrics(tickerFont());
    return {std::min(metrics.horizontalAdvance(text_), WorkingReadouts::kPlaceWidth), metrics.height()};
}

// Lets the column become narrower than the path; the cut in shownText() takes up the difference.
QSize WorkingTicker::minimumSizeHint() const {
    return {0, QFontMetrics(tickerFont()).height()};
}

void WorkingTicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(tickerFont());
    // The colour is looked up at each paint, so the next repaint after a change of environment has
    // the new one.
    painter.setPen(toQColor(KitEnvironment::of(this).color(tokens::inkMuted)));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, shownText());
}

WorkingReadouts::WorkingReadouts(Model model, QWidget* parent) : QWidget(parent), model_(std::move(model)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    auto* hero = new QVBoxLayout;
    hero->setSpacing(8);
    column->addLayout(hero);
    // Holders 0 to 3 stand 8 apart in the inner column, 4 and 5 stand 20 apart in the outer one.
    // All are made up front, so the order on screen follows the index and not the order in which
    // parts are first needed.
    for (int index = 0; index < 4; ++index) makeSlot(index, hero);
    for (int index = 4; index < 6; ++index) makeSlot(index, column);
    refresh();
}

// The line must stay a QHBoxLayout that ends in a stretch, as place() casts to it and inserts
// before its last item.
QWidget* WorkingReadouts::makeSlot(int index, QVBoxLayout* into) {
    // Each part stands in a holder of its own, which carries the stagger,
    // centred between two spaces (`place` puts parts between them).
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch(1);
    line->addStretch(1);
    // An explicit hide keeps an empty holder out of sight when the column is shown, until a
    // refresh finds something to put in it.
    holder->hide();
    StaggeredAppear::attach(holder, index);
    into->addWidget(holder);
    slots_[index] = holder;
    return holder;
}

void WorkingReadouts::place(int index, QWidget* part) {
    // A part takes the width it may (up to its maximum) before the spaces do.
    auto* line = static_cast<QHBoxLayout*>(slots_[index]->layout());
    // The index is that of the closing stretch: with just the two stretches the count is 2 and the
    // part goes in at 1. Later parts of the same holder go in after it. The factor of 1000 against
    // 1 on either side gives the part nearly all the width, until its maximum leaves the rest to
    // the stretches. The holder takes ownership of the part through its layout.
    line->insertWidget(line->count() - 1, part, 1000);
}

void WorkingReadouts::setModel(Model model) {
    model_ = std::move(model);
    refresh();
}

QAbstractButton* WorkingReadouts::stopButton() const { return stop_; }

void WorkingReadouts::refresh() {
    refreshHero();
    refreshProgress();
    refreshPlace();
    if (model_.onStop) {
        if (!stop_) {
            stop_ = new PillButton(QString::fromStdString(model_.stopTitle), PillButton::Weight::outlined,
                                   Color(tokens::brand2), false, [this] {
                                       // Looks the callback up at the click, so a button made for
                                       // an earlier model calls the present one. The test covers a
                                       // model that has none.
                                       if (model_.onStop) model_.onStop();
                                   });
            stop_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            place(5, stop_);
        }
        stop_->setCaption(QString::fromStdString(model_.stopTitle));
    }
    // Without a callback the button stays alive with its old caption, out of sight in its hidden
    // holder.
    slots_[5]->setVisible(static_cast<bool>(model_.onStop));
}

// Each part goes through the same steps: make it if the model first needs it, set its text, then
// set the holder's visibility from the model. A value that goes missing leaves the old text in the
// hidden part, and the next value overwrites it before the holder shows again.
void WorkingReadouts::refreshHero() {
    if (model_.title) {
        if (!heading_) {
            heading_ =
                new ShimmerText(QString(), tokens::inkBody, tokens::inkLabel, FontSpec{20, FontWeight::semibold});
            heading_->setAlignment(Qt::AlignCenter);
            place(0, heading_);
        }
        heading_->setText(text(model_.title));
    }
    slots_[0]->setVisible(model_.title.has_value());

    if (model_.showsFigure()) {
        const QString trailing = text(model_.heroTrailing);
        // Keeps "no trailing text" apart from an empty one, which the plain string above cannot
        // do.
        const std::optional<QString> shownTrailing =
            model_.heroTrailing ? std::optional<QString>(trailing) : std::nullopt;
        // A new figure gets its values through the constructor; only one that already exists takes
        // them through the setters.
        if (!figure_) {
            figure_ = new HeroReadout(text(model_.heroValue), text(model_.heroUnit), HeroReadout::Stop::centered,
                                      model_.heroNumber, model_.heroTrailing.has_value(), shownTrailing);
            place(1, figure_);
        } else {
            figure_->setHoldsWidth(model_.heroTrailing.has_value());
            figure_->setUnit(text(model_.heroUnit), shownTrailing);
            figure_->setValue(text(model_.heroValue), model_.heroNumber);
        }
    }
    slots_[1]->setVisible(model_.showsFigure());

    if (model_.detail) {
        if (!detail_) {
            detail_ = new KitText(QString(), FontSpec{13}.monospacedDigits(), tokens::inkBody);
            detail_->setAlignment(Qt::AlignCenter);
            place(3, detail_);
        }
        detail_->setText(text(model_.detail));
    }
    slots_[3]->setVisible(model_.detail.has_value());
}

// Holder 2 can come to hold all three kinds of progress, each made on first need. Every refresh
// therefore sets the visibility of each one that exists, or a kind used by an earlier model would
// stay beside the present one.
void WorkingReadouts::refreshProgress() {
    const auto counts = model_.counts();
    // Tests that an in-flight count is there, not that it is above 0: a count of 0 still picks the
    // three-part bar, so the bar does not change kind when work pauses.
    const bool inFlight = counts && counts->inFlight;
    if (inFlight && !progressBar_) {
        progressBar_ = new WorkingProgressBar(0, 0);
        progressBar_->setMaximumWidth(kProgressWidth);
        place(2, progressBar_);
    }
    if (counts && !inFlight && !linearProgress_) {
        linearProgress_ = new QProgressBar;
        linearProgress_->setRange(0, kLinearScale);
        linearProgress_->setTextVisible(false);
        linearProgress_->setFixedHeight(6);
        linearProgress_->setMaximumWidth(kProgressWidth);
        place(2, linearProgress_);
    }
    if (model_.progress() == Model::Progress::spinner && !spinner_) {
        spinner_ = new Spinner(Spinner::Size::small);
        place(2, spinner_);
    }
    const QString label = QString::fromStdString(model_.progressLabel());
    if (progressBar_) {
        progressBar_->setVisible(inFlight);
        // Both counts are read only under this test, as a model without them leaves nothing to
        // dereference; the hidden bar keeps its last shares.
        if (inFlight) progressBar_->setShares(counts->done / counts->total, *counts->inFlight / counts->total);
        progressBar_->setAccessibleName(label);
    }
    if (linearProgress_) {
        linearProgress_->setVisible(counts && !inFlight);
        // Held within its range by hand: the bar ignores a value outside it.
        if (counts)
            linearProgress_->setValue(static_cast<int>(std::lround(counts->done / counts->total * kLinearScale)));
        linearProgress_->setAccessibleName(label);
    }
    if (spinner_) spinner_->setVisible(model_.progress() == Model::Progress::spinner);
    slots_[2]->setVisible(model_.progress() != Model::Progress::none);
}

void WorkingReadouts::refreshPlace() {
    if (model_.place) {
        // The label, readout and footer are built together, so the code below may use all of them
        // once placeColumn_ is set.
        if (!placeColumn_) {
            placeColumn_ = new QWidget;
            placeColumn_->setMaximumWidth(kPlaceWidth);
            placeColumn_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            auto* stack = new QVBoxLayout(placeColumn_);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(4);
            placeLabel_ = new KitText(QString(), FontSpec{11.5, FontWeight::semibold}, tokens::inkMuted);
            placeReadout_ = new WorkingPlaceReadout(*model_.place);
            footer_ = new QWidget;
            auto* footer = new QHBoxLayout(footer_);
            footer->setContentsMargins(0, 0, 0, 0);
            footer->setSpacing(12);
            const FontSpec footerFont{11, FontWeight::regular, FontDesign::monospaced, true};
            footerLeading_ = new KitText(QString(), footerFont, tokens::inkMuted);
            footerTrailing_ = new KitText(QString(), footerFont, tokens::inkMuted);
            footer->addWidget(footerLeading_);
            // The stretching space pushes the two footer texts to opposite ends.
            footer->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
            footer->addWidget(footerTrailing_);
            stack->addWidget(placeLabel_);
            stack->addWidget(placeReadout_);
            stack->addWidget(footer_);
            place(4, placeColumn_);
        }
        // For a column just built this repeats the constructor's place; the crumbs are equal then,
        // so no crossfade starts.
        placeReadout_->setPlace(*model_.place);
        placeLabel_->setText(text(model_.placeLabel));
        placeLabel_->setVisible(model_.placeLabel.has_value());
        footerLeading_->setText(text(model_.placeFooterLeading));
        footerLeading_->setVisible(model_.placeFooterLeading.has_value());
        footerTrailing_->setText(text(model_.placeFooterTrailing));
        footerTrailing_->setVisible(model_.placeFooterTrailing.has_value());
        // With neither text the whole row goes, and the stack leaves no gap for it.
        footer_->setVisible(model_.placeFooterLeading || model_.placeFooterTrailing);
    }
    // Outside the block above, so that a model without a place hides a column left by an earlier
    // one.
    if (placeColumn_) placeColumn_->setVisible(model_.place.has_value());

    // The ticker shares holder 4 with the place column, so the holder shows when either of them is
    // wanted.
    if (model_.showsTicker() && !ticker_) {
        ticker_ = new WorkingTicker;
        place(4, ticker_);
    }
    if (ticker_) {
        ticker_->setText(tickerText());
        ticker_->setVisible(model_.showsTicker());
    }
    slots_[4]->setVisible(model_.place || model_.showsTicker());
}

QString WorkingReadouts::tickerText() const {
    return QString::fromStdString(model_.tickerText(KitEnvironment::of(this).reduceMotion));
}

bool WorkingReadouts::event(QEvent* event) {
    // The ticker may not exist yet. The place readout handles the same event for its own item
    // line.
    if (event->type() == KitEnvironment::changeEventType() && ticker_) ticker_->setText(tickerText());
    return QWidget::event(event);
}

}  // namespace vantry

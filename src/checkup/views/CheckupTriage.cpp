/*
 * Lays out the findings that need the user, and the footer on checks left out. CheckupTriage
 * splits the report through CheckupPageWording into one optional urgent finding and the remaining
 * ones, and makes a banner for the first and rows on a shared card for the others. Banner and row
 * are built alike: visuals inside an accessible group, the group inside an opener, the opener
 * filling the view. The opened binding is passed down to the openers, which write to it when
 * pressed. Widgets belong to their Qt parents, so the pointers kept here are for access and own
 * nothing.
 */
#include "checkup/views/CheckupTriage.h"

#include "checkup/CheckupPageWording.h"
#include "checkup/views/CheckupActions.h"
#include "checkup/views/CheckupArtwork.h"
#include "ui/DesignTokens.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/HoverHighlight.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace vantry {

namespace {

// "Urgent" (11, semibold, tracking 0.11, "amber-text-2") padded 8 by 3 on a
// capsule of "amber" at 20 %.
class UrgentPill : public QWidget {
public:
    UrgentPill() : text_(QObject::tr("Urgent")) { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }

    // Adds 8 on both sides and 3 above and below, then rounds up so the text is not squeezed: an
    // advance of 38.4 gives 54.4, so the pill is 55 wide.
    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_) + 16)),
                static_cast<int>(std::ceil(metrics.height() + 6))};
    }
    // With the minimum equal to the hint, a long phrase beside the pill gives way before the pill
    // does.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        painter.fillPath(ContinuousShape::capsule(box), qcolor(tokens::amber.at(0.2), environment));
        painter.setFont(font());
        painter.setPen(qcolor(tokens::amberText2, environment));
        painter.drawText(box, Qt::AlignCenter, text_);
    }

private:
    // Hides QWidget::font() inside this class, so sizeHint and paintEvent use the same tracked
    // font. Measuring with another font would leave the capsule too narrow or too wide for its
    // text.
    QFont font() const {
        QFont made = KitText::fontFor(tokens::semibold11, KitEnvironment::of(this));
        made.setLetterSpacing(QFont::AbsoluteSpacing, 0.11);
        return made;
    }

    QString text_;
};

}  // namespace

UrgentBanner::UrgentBanner(const CheckResult& result, const CheckupActions& actions, const CheckupOpened& opened,
                           QWidget* parent)
    : CheckupFindingView(parent) {
    const QString phrase = qtext(CheckupPageWording::triagePhrase(result));
    const QString detail = qtext(result.reading.detail);
    // The group must exist before the layouts below, since the panel is placed in it and the
    // opener is then made around it.
    content_ = new CheckupAccessibleGroup(QAccessible::Grouping, true);
    content_->setLabel(tr("%1, urgent").arg(phrase));
    content_->setAccessibleDescription(detail);

    auto* panel = new CardSurface(18, tokens::amberPanel);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    panel->contentLayout()->addLayout(row);
    row->addWidget(new CheckupArtwork(result, 36), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    // One line at its natural width, so the pill sits right after it; a
    // phrase too long for the row is cut at its end.
    auto* phraseText = new KitText(phrase, tokens::headline15, tokens::inkLabel);
    line->addWidget(phraseText, 0, Qt::AlignVCenter);
    line->addWidget(new UrgentPill, 0, Qt::AlignVCenter);
    // Takes the spare width of the line. Without it the phrase and pill would be spread across the
    // row.
    line->addStretch(1);
    column->addLayout(line);
    auto* detailText = new KitText(detail, tokens::text13, tokens::inkBody);
    detailText->setWraps(true);
    column->addWidget(detailText);
    // The column alone has a stretch factor, so it gets the width left by the artwork and the
    // button, and the detail wraps within that.
    row->addLayout(column, 1);
    // Without a label for the verb no button is made, button_ stays null and actionButton()
    // returns null.
    if (auto label = actions.label(result.verdict.action)) {
        button_ = makeCheckupActionButton(*label, result.verdict.action, actions, tokens::amberDeep,
                                          PrimaryPillStyle::Size::row);
        row->addWidget(button_, 0, Qt::AlignVCenter);
    }
    auto* contentColumn = new QVBoxLayout(content_);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->addWidget(panel);

    // The radius matches the panel's 18, so the opener's outline follows the card's corners.
    opener_ = checkupOpener(content_, result, opened, 18, phrase);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(opener_);
}

// Works as the banner does, with two differences: the title is not drawn as text but goes to the
// group and the opener as their label, and the result is copied so that result() stays valid after
// the report is gone.
TriageRow::TriageRow(const CheckResult& result, const CheckupActions& actions, const CheckupOpened& opened,
                     QWidget* parent)
    : CheckupFindingView(parent), result_(result) {
    const QString title = checkupTitle(result);
    const QString detail = qtext(result.reading.detail);
    content_ = new CheckupAccessibleGroup(QAccessible::Grouping, true);
    content_->setLabel(title);
    content_->setValue(detail);

    // The wash and the opener below share the radius 12; change them together.
    auto* hover = new HoverHighlight(12);
    auto* row = new QHBoxLayout(hover);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(12);
    row->addWidget(new CheckupArtwork(result, 22), 0, Qt::AlignVCenter);
    auto* detailText = new KitText(detail, tokens::text13, tokens::inkLabel);
    detailText->setWraps(true);
    row->addWidget(detailText, 1, Qt::AlignVCenter);
    if (auto label = actions.label(result.verdict.action)) {
        button_ = makeCheckupActionButton(*label, result.verdict.action, actions, tokens::brand2,
                                          PrimaryPillStyle::Size::row);
        row->addWidget(button_, 0, Qt::AlignVCenter);
    }
    auto* contentColumn = new QVBoxLayout(content_);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->addWidget(hover);

    opener_ = checkupOpener(content_, result, opened, 12, title);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(opener_);
}

CheckupTriage::CheckupTriage(const CheckupReport& report, const CheckupActions& actions, const CheckupOpened& opened,
                             QWidget* parent)
    : QWidget(parent), label_(new CheckupGroupLabel(tr("Needs you"), tr("most urgent first"))) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(label_);
    // Empty when the report has no urgent finding; then banner_ stays null and the card of rows,
    // if there is one, follows the label directly.
    if (auto urgent = CheckupPageWording::urgent(report)) {
        banner_ = new UrgentBanner(*urgent, actions, opened);
        column->addWidget(banner_);
    }
    const auto remaining = CheckupPageWording::remaining(report);
    // An empty card would still draw its surface, so it is made only when there are rows.
    // Otherwise card_ stays null and rows_ empty.
    if (!remaining.empty()) {
        auto* card = new CardSurface(18);
        card->contentLayout()->setContentsMargins(0, 4, 0, 4);
        card->contentLayout()->setSpacing(0);
        for (const CheckResult& result : remaining) {
            auto* row = new TriageRow(result, actions, opened);
            // Same order as on the card, so rows_[0] is the topmost row.
            rows_.push_back(row);
            card->contentLayout()->addWidget(row);
        }
        card_ = card;
        column->addWidget(card_);
    }
}

CheckupFooter::CheckupFooter(const CheckupReport& report, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const std::string sentence = CheckupPageWording::footerSentence(report);
    // With no sentence the footer has no texts: sentence_ stays null and omitted_ empty. In Qt an
    // explicit hide() holds when the parent is shown later, and a hidden widget takes no room in
    // its parent's layout.
    if (sentence.empty()) {
        hide();
        return;
    }
    sentence_ = new KitText(qtext(sentence), styleFont(TextStyle::footnote), tokens::inkMuted);
    sentence_->setWraps(true);
    column->addWidget(sentence_);
    // The count alone says nothing a user can look into: each check follows.
    for (const auto& line : CheckupPageWording::omittedLines(report)) {
        auto* named = new KitText(qtext(line), styleFont(TextStyle::footnote), tokens::inkMuted);
        named->setWraps(true);
        omitted_.push_back(named);
        column->addWidget(named);
    }
}

}  // namespace vantry

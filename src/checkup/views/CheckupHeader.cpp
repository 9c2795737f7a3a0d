#include "checkup/views/CheckupHeader.h"

#include "checkup/CheckupReportText.h"
#include "checkup/views/CheckupViewSupport.h"
#include "ui/DesignTokens.h"
#include "ui/views/CardSurface.h"
#include "ui/views/KitText.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace vantry {

namespace {

KitText* figure(const QString& text, const Color& color) {
    auto* value = new KitText(text, tokens::display26, color);
    value->setTracking(-0.31);
    return value;
}

}  // namespace

CheckupStatTile::CheckupStatTile(const CheckupStat& stat, int position, QWidget* parent)
    : CheckupAccessibleGroup(QAccessible::StaticText, false, parent),
      stat_(stat),
      value_(figure(qtext(stat.value), stat.emphasis == CheckupStat::Emphasis::wrong ? Color(tokens::amberText2)
                                                                                   : Color(tokens::inkLabel))) {
    setFixedWidth(widthAt(position));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(value_);
    column->addWidget(new KitText(tr(stat.label.c_str()), tokens::text13, tokens::inkBody));
    // One element for assistive technology: the label, valued with the value.
    setLabel(tr(stat.label.c_str()));
    setValue(qtext(stat.value));
}

CheckupHeader::CheckupHeader(const CheckupReport& report, int fixableHere, const std::optional<std::string>& freeable,
                             Date now, QWidget* parent)
    : QWidget(parent), report_(report), clock_(new QTimer(this)) {
    headline_ = figure(qtext(CheckupReportText::headline(report)), tokens::inkLabel);
    headline_->setWraps(true);
    sentence_ = new KitText(QString(), tokens::text13, tokens::inkBody);
    sentence_->setWraps(true);
    clock_->setInterval(std::chrono::seconds(30));
    connect(clock_, &QTimer::timeout, this, [this] { refreshWhen(std::chrono::system_clock::now()); });

    titleBlock_ = new CheckupAccessibleGroup(QAccessible::StaticText, false);
    auto* titleColumn = new QVBoxLayout(titleBlock_);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(6);
    titleColumn->addWidget(headline_);
    titleColumn->addWidget(sentence_);
    refreshWhen(now);

    card_ = new CardSurface(18);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(22, 18, 22, 18);
    row->setSpacing(0);
    card_->contentLayout()->addLayout(row);
    const auto stats = CheckupStat::tiles(report, fixableHere, freeable);
    for (std::size_t index = 0; index < stats.size(); ++index) {
        auto* tile = new CheckupStatTile(stats[index], static_cast<int>(index));
        tiles_.push_back(tile);
        row->addWidget(tile, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    row->addSpacing(16);

    readOnly_ = new CheckupAccessibleGroup(QAccessible::StaticText, false);
    auto* lines = new QVBoxLayout(readOnly_);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(3);
    QStringList spoken;
    for (const std::string& line : CheckupReportText::readOnlyLines(report)) {
        auto* text = new KitText(qtext(line), tokens::mono11, tokens::inkMuted);
        text->setAlignment(Qt::AlignRight);
        lines->addWidget(text, 0, Qt::AlignRight);
        spoken << qtext(line);
    }
    readOnly_->setLabel(spoken.join(QStringLiteral(", ")));
    // It never holds the card wider: past the point where it fits it goes.
    readOnly_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    readOnly_->setMinimumWidth(1);
    row->addWidget(readOnly_, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(titleBlock_);
    column->addWidget(card_);
}

void CheckupHeader::refreshWhen(Date now) {
    const std::string when = CheckupPageWording::whenText(report_.ranAt, now);
    sentence_->setText(qtext(CheckupPageWording::summary(report_, when)));
    if (titleBlock_) titleBlock_->setLabel(headline_->text() + QStringLiteral(". ") + sentence_->text());
}

void CheckupHeader::showEvent(QShowEvent* event) {
    refreshWhen(std::chrono::system_clock::now());
    clock_->start();
    QWidget::showEvent(event);
}

void CheckupHeader::hideEvent(QHideEvent* event) {
    clock_->stop();
    QWidget::hideEvent(event);
}

// The wide layout when the tiles, 16 of space and the read-only lines fit;
// the narrow one (tiles only) otherwise.
void CheckupHeader::fitReadOnlyColumn() {
    int needed = 22 * 2 + 16 + readOnly_->sizeHint().width();
    for (const auto* tile : tiles_) needed += tile->width();
    readOnly_->setVisible(width() >= needed);
}

void CheckupHeader::resizeEvent(QResizeEvent* event) {
    fitReadOnlyColumn();
    QWidget::resizeEvent(event);
}

}  // namespace vantry

#include "checkup/views/CheckupOptimizeSection.h"

#include "checkup/views/CheckupArtwork.h"
#include "ui/DesignTokens.h"
#include "ui/services/ChipTierWord.h"
#include "ui/views/CardSurface.h"
#include "ui/views/KitText.h"
#include "ui/views/Spinner.h"
#include "ui/views/StatusChip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

OptimizeRow::OptimizeRow(const TuneUpRow& row, const CheckupOpened& opened, QWidget* parent) : QWidget(parent) {
    const CheckResult& finding = row.step.because;
    const QString label = qtext(CheckupTuneUp::label(row.step));
    const QString word = tr(CheckupTuneUp::statusWord(row.task).c_str());
    const QString below = qtext(row.task.message.empty() ? finding.reading.detail : row.task.message);

    content_ = new CheckupAccessibleGroup(QAccessible::Grouping, false);
    content_->setLabel(label);
    content_->setValue(word + QStringLiteral(", ") + chipTierWord(CheckupTuneUp::spokenTier(row.task.status)));
    content_->setAccessibleDescription(below);

    auto* card = new CardSurface(18);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(16, 14, 16, 14);
    line->setSpacing(14);
    card->contentLayout()->addLayout(line);
    line->addWidget(new CheckupArtwork(finding, 36), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    auto* labelText = new KitText(label, tokens::headline15, tokens::inkLabel);
    labelText->setWraps(true);
    auto* belowText = new KitText(below, tokens::text13, tokens::inkBody);
    belowText->setWraps(true);
    column->addWidget(labelText);
    column->addWidget(belowText);
    line->addLayout(column, 1);
    if (auto tier = CheckupTuneUp::chipTier(row.task.status)) {
        chip_ = new StatusChip(word, *tier);
        line->addWidget(chip_, 0, Qt::AlignVCenter);
    } else {
        spinner_ = new Spinner(Spinner::Size::small);
        line->addWidget(spinner_, 0, Qt::AlignVCenter);
    }
    auto* inner = new QVBoxLayout(content_);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(card);

    opener_ = checkupOpener(content_, finding, opened, 18, label);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(opener_);
}

CheckupOptimizeSection::CheckupOptimizeSection(const CheckupReport& report, const std::vector<MaintenanceTask>& tasks,
                                               const CheckupOpened& opened, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const auto rows = CheckupTuneUp::rows(report, tasks);
    if (rows.empty()) {
        hide();
        return;
    }
    label_ = new CheckupGroupLabel(tr("Tune-up"), tr(CheckupTuneUp::summary(rows).c_str()));
    column->addWidget(label_);
    // Two findings naming one job make two rows; each row is told apart by
    // its finding, which the opener carries.
    for (const TuneUpRow& row : rows) {
        auto* made = new OptimizeRow(row, opened);
        rows_.push_back(made);
        column->addWidget(made);
    }
}

}  // namespace vantry

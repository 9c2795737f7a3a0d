#include "clean/views/CleanCardSignals.h"

#include "clean/CleanReviewWording.h"
#include "clean/views/CleanViewSupport.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChipFlow.h"
#include "ui/views/KitText.h"
#include "ui/views/MiniChip.h"

#include <QHBoxLayout>

namespace vantry {

CleanSizeFigure::CleanSizeFigure(std::int64_t bytes, QWidget* parent)
    : QWidget(parent), text_(new KitText(QString(), tokens::headline15.monospacedDigits(), tokens::inkLabel)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(text_);
    text_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setBytes(bytes);
}

void CleanSizeFigure::setBytes(std::int64_t bytes) {
    text_->setText(qs(CleanReviewWording::size(bytes)));
    text_->setMinimumWidth(text_->sizeHint().width());
}

CleanCardSignals::CleanCardSignals(const CleanReviewSection& section, QWidget* parent)
    : QWidget(parent), count_(new KitText(QString(), tokens::mono11, tokens::inkMuted)) {
    auto* flow = new ChipFlow(6, 4, this);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(count_);
    if (disposal(section.target) == CleanDisposal::permanent) {
        laneMark_ = new MiniChip(tr("Gone for good"), std::string("xmark.bin"), tokens::amberText2, tokens::clear);
        flow->addWidget(laneMark_);
    }
    setSection(section);
}

void CleanCardSignals::setSection(const CleanReviewSection& section) {
    count_->setText(qs(CleanReviewWording::itemCount(section.itemCount)));
}

}  // namespace vantry

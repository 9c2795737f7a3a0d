#include "ui/views/PageSectionHeader.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

namespace {

class HeadingText : public KitText {
public:
    using KitText::KitText;
    QAccessible::Role accessibleRole() const override { return QAccessible::Heading; }
};

constexpr double kPageTracking = -0.075;
constexpr double kBandTracking = -0.17;

}  // namespace

PageSectionHeader::PageSectionHeader(const QString& title, PageSectionRegister reg, std::optional<QString> detail,
                                     QWidget* leading, QWidget* trailing, QWidget* parent)
    : QWidget(parent), register_(reg), leading_(leading), trailing_(trailing) {
    const bool band = reg == PageSectionRegister::band;
    title_ = new HeadingText(title, band ? tokens::sectionTitleLarge : tokens::sectionTitle,
                             band ? tokens::inkLabel : tokens::inkBody);
    title_->setTracking(band ? kBandTracking : kPageTracking);
    title_->setWraps(true);

    // The lines stand in a widget of their own: aligned, a widget is given
    // the height its lines take at its width; a bare layout would be given
    // its one-line height, and a stretch beside it would make the header
    // claim a share of any room its column has spare.
    auto* lines = new QWidget;
    auto* block = new QVBoxLayout(lines);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(kLineSpacing);
    block->addWidget(title_);
    if (detail) {
        detail_ = new KitText(*detail, tokens::text13, tokens::inkBody);
        detail_->setWraps(true);
        block->addWidget(detail_);
    }

    const Qt::Alignment vertical = detail ? Qt::AlignTop : Qt::AlignVCenter;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, 0, kPadding, 0);
    row->setSpacing(kSpacing);
    if (leading_) {
        auto* slot = new QVBoxLayout;
        slot->setContentsMargins(0, detail ? kLeadingDrop : 0, 0, 0);
        slot->addWidget(leading_);
        row->addLayout(slot);
        row->setAlignment(slot, vertical);
    }
    row->addWidget(lines, 1, vertical);
    // With the row's spacing (a layout adds it once around a spacer), at
    // least 16 between the title block and the trailing slot.
    row->addSpacing(kMinimumGap - kSpacing);
    if (trailing_) row->addWidget(trailing_, 0, vertical);
}

}  // namespace vantry

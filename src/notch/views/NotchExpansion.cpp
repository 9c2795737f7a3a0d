/*
 * Builds a fixed set of app rows, with an optional line for the remainder, and stacks them under
 * the hairline. Measuring and placing share one routine, layOut(), so the height reported for a
 * width matches where the children land at that width. The subjects are read once, in the
 * constructor; later resizes only move the widgets made there.
 */
#include "notch/views/NotchExpansion.h"

#include "apps/views/AppIconArtwork.h"
#include "notch/views/NotchInk.h"
#include "overview/views/WidgetRows.h"
#include "ui/ValueFormatting.h"
#include "ui/views/Hairline.h"

#include <QLabel>

#include <cmath>

namespace vantry {

NotchExpansion::NotchExpansion(std::vector<LeftoversSubject> subjects, bool quotesSize, WidgetGround ground,
                               QWidget* parent)
    : NotchHairlineBlock(ground, parent) {
    hairline()->setAccessibleName({});
    for (std::size_t index = 0; index < subjects.size() && index < kShown; ++index) {
        const auto& subject = subjects[index];
        std::optional<QString> value;
        if (quotesSize) value = QString::fromStdString(formatByteCount(subject.bytes));
        rows_.push_back(new WidgetListRow(AppIconArtwork::rememberedIcon(subject.id), std::string("internaldrive"),
                                          QString::fromStdString(subject.name), value, this));
    }
    if (subjects.size() > kShown) {
        // Eight subjects give five rows and "and 3 more".
        more_ = NotchInk::label(tr("and %1 more").arg(static_cast<qlonglong>(subjects.size() - kShown)),
                                NotchInk::quiet(ground), this);
    }
}

// Walks the blocks from the top and returns the height used; children are moved only when `apply`
// is set. Two rows 20 high come to 3 + (6 + 20) + (6 + 20) = 55, and no subjects leave just 3.
double NotchExpansion::layOut(double width, bool apply) const {
    double y = 0;
    if (apply) hairline()->setGeometry(0, 0, static_cast<int>(width), 1);
    y += 1 + 2;
    for (WidgetListRow* row : rows_) {
        y += kSpacing;
        const double height = row->sizeFor(width).height();
        if (apply) row->setGeometry(QRectF(0, y, width, height).toAlignedRect());
        y += height;
    }
    if (more_) {
        y += kSpacing;
        const int height = more_->sizeHint().height();
        // The line starts 36 from the left; the clamp keeps its width from going negative in a
        // narrower block.
        if (apply) more_->setGeometry(36, static_cast<int>(y), std::max(0, static_cast<int>(width) - 36), height);
        y += height;
    }
    return std::ceil(y);
}

int NotchExpansion::heightForWidth(int width) const {
    return static_cast<int>(layOut(width, false));
}

void NotchExpansion::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut(width(), true);
}

}  // namespace vantry

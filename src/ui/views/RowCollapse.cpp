/*
 * Closes a list over a leaving row by moving the row's widgets into a temporary holder in the
 * list's layout and lowering the holder's maximum height from its full size to zero. ChildSwap
 * then retires the holder together with the parts inside it.
 */
#include "ui/views/RowCollapse.h"

#include "ui/views/ChildSwap.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/MotionScope.h"

#include <QBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantry {

void RowCollapse::close(QBoxLayout& layout, int index, std::vector<QWidget*> parts,
                        std::optional<AnimationSpec> animation) {
    if (!animation) {
        for (QWidget* part : parts) ChildSwap::retire(std::move(part));
        return;
    }
    auto* leaving = new QWidget;
    leaving->setObjectName(QString::fromLatin1(kLeavingName));
    auto* column = new QVBoxLayout(leaving);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QWidget* part : parts) {
        // Changing the parent hides a widget, so each part is shown again after it joins the
        // column.
        part->setParent(leaving);
        column->addWidget(part);
        part->show();
    }
    layout.insertWidget(std::clamp(index, 0, layout.count()), leaving);
    const int start = leaving->sizeHint().height();
    leaving->setMaximumHeight(start);
    auto* height = new MotionScope(animation, 1, leaving);
    // The value runs from 1 to 0: a start of 45 at 0.5 gives lround(22.5) = 23 pixels. max keeps a
    // value below 0 from asking for a negative height.
    QObject::connect(height, &MotionScope::valueChanged, leaving, [leaving, start](double value) {
        leaving->setMaximumHeight(std::max(0, static_cast<int>(std::lround(start * value))));
    });
    QObject::connect(&height->animation(), &QAbstractAnimation::finished, leaving,
                     [leaving] { ChildSwap::retire(static_cast<QWidget*>(leaving)); });
    height->change(0, false);
    // When change() leaves no animation running, the holder is retired here instead of at a
    // finish.
    if (!height->isAnimating()) ChildSwap::retire(static_cast<QWidget*>(leaving));
}

}  // namespace vantry

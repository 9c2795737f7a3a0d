#include "ui/views/PillButton.h"

#include "ui/views/ContinuousShape.h"
#include "ui/views/DefaultActionShortcut.h"
#include "ui/views/KitColor.h"

#include <QPainter>

namespace vantry {

PillButton::PillButton(const QString& label, Weight weight, const Color& accent, bool isDefault,
                       std::function<void()> action, QWidget* parent)
    : KitTextButton(label, styleFont(TextStyle::callout, FontWeight::semibold), {kPaddingX, kPaddingY},
                    VantryButtonStyle{.radius = 999, .scaleOnPress = true, .showsHover = true, .washInset = 0},
                    std::move(action), parent),
      weight_(weight),
      accent_(accent),
      returnKey_(new DefaultActionShortcut(this, isDefault)) {}

bool PillButton::isDefault() const {
    return returnKey_->isDefault();
}

Color PillButton::captionColor() const {
    return weight_ == Weight::filled ? Color(tokens::white) : accent_;
}

void PillButton::paintPlate(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) {
    if (weight_ == Weight::filled) {
        painter.fillPath(ContinuousShape::capsule(rect), qcolor(accent_, environment));
        return;
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(qcolor(accent_.opacity(kOutlineOpacity), environment), 1));
    painter.drawPath(ContinuousShape::insetRoundedRect(rect, rect.height() / 2, 1));
}

}  // namespace vantry

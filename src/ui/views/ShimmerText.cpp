#include "ui/views/ShimmerText.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/Shimmer.h"

#include <QEvent>

namespace vantry {

ShimmerText::ShimmerText(const QString& content, const Color& base, const Color& highlight, const FontSpec& font,
                         QWidget* parent)
    : KitText(content, font, base, parent), highlight_(highlight), shimmer_(new Shimmer(this, QColor())) {
    resolveHighlight();
    shimmer_->setActive(true);
}

void ShimmerText::setHighlight(const Color& highlight) {
    highlight_ = highlight;
    resolveHighlight();
}

void ShimmerText::resolveHighlight() {
    shimmer_->setHighlight(qcolor(highlight_, KitEnvironment::of(this)));
}

bool ShimmerText::event(QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType() || event->type() == QEvent::ParentChange) {
        resolveHighlight();
    }
    return KitText::event(event);
}

}  // namespace vantry

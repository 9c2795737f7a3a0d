/*
 * Attaches a shimmer to itself and activates it at construction; later highlight changes are
 * passed on, and the effect decides when the band moves.
 */
#include "ui/views/ShimmerText.h"

#include "ui/views/Shimmer.h"

namespace vantry {

ShimmerText::ShimmerText(const QString& content, const Color& base, const Color& highlight, const FontSpec& font,
                         QWidget* parent)
    : KitText(content, font, base, parent), shimmer_(new Shimmer(this, highlight)) {
    shimmer_->setActive(true);
}

void ShimmerText::setHighlight(const Color& highlight) { shimmer_->setHighlight(highlight); }

}  // namespace vantry

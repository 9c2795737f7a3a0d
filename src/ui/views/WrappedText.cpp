#include "ui/views/WrappedText.h"

#include "ui/views/KitText.h"

namespace vantry {

void growsWithLines(KitText* text) {
    text->setWraps(true);
    // A fixed height would be the one line measured before the width is known.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    text->setSizePolicy(policy);
}

KitText* wrappedText(const QString& text, const FontSpec& font, const Color& color, double tracking) {
    auto* made = new KitText(text, font, color);
    if (tracking != 0) made->setTracking(tracking);
    growsWithLines(made);
    return made;
}

}  // namespace vantry

#include "docket/views/DocketFont.h"

#include "ui/views/KitText.h"

namespace vantry::DocketFont {

QFont font(const FontSpec& face, const ViewEnvironment& environment, double tracking) {
    QFont made = KitText::fontFor(face, environment);
    if (tracking != 0) made.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return made;
}

}  // namespace vantry::DocketFont

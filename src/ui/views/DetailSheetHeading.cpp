#include "ui/views/DetailSheetHeading.h"

#include "ui/views/WrappedText.h"

namespace vantry {

DetailSheetHeading::DetailSheetHeading(const QString& text, QWidget* parent)
    : KitText(text, font(), tokens::inkBody, parent) {
    growsWithLines(this);
}

FontSpec DetailSheetHeading::font() {
    return styleFont(TextStyle::subheadline, FontWeight::semibold);
}

DetailSheetHeading* detailSheetHeading(const QString& text) {
    return new DetailSheetHeading(text);
}

}  // namespace vantry

#include "ui/views/DetailSheetHeading.h"

namespace vantry {

DetailSheetHeading::DetailSheetHeading(const QString& text, QWidget* parent)
    : KitText(text, font(), tokens::inkBody, parent) {
    setWraps(true);
}

FontSpec DetailSheetHeading::font() {
    return styleFont(TextStyle::subheadline, FontWeight::semibold);
}

DetailSheetHeading* detailSheetHeading(const QString& text) {
    return new DetailSheetHeading(text);
}

}  // namespace vantry

#include "ui/views/SectionLabel.h"

namespace vantry {

SectionLabel::SectionLabel(const QString& text, QWidget* parent)
    : KitText(text, styleFont(TextStyle::callout, FontWeight::bold), tokens::inkMuted, parent) {
    setUppercase(true);
    setTracking(kTracking);
}

}  // namespace vantry

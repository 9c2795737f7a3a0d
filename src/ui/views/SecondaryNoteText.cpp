#include "ui/views/SecondaryNoteText.h"

#include "ui/views/KitText.h"

namespace vantry {

std::vector<KitText*> SecondaryNoteText::make(const QString& title, const std::optional<QString>& detail) {
    std::vector<KitText*> texts;
    texts.push_back(new KitText(title, styleFont(TextStyle::callout), tokens::inkMuted));
    if (detail) texts.push_back(new KitText(*detail, styleFont(TextStyle::subheadline), tokens::inkMuted));
    for (KitText* text : texts) text->setWraps(true);
    return texts;
}

}  // namespace vantry

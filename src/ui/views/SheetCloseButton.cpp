/*
 * Builds the button without a parent, so the caller has to give it one or delete it.
 */
#include "ui/views/SheetCloseButton.h"

#include "ui/DesignTokens.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/VantryButton.h"

namespace vantry {

VantryButton* makeSheetCloseButton(std::function<void()> close) {
    auto* button = new VantryButton(VantryButtonStyle{999, true, true, 0});
    button->setText(VantryButton::tr("Close"));
    button->setAccessibleName(VantryButton::tr("Close"));
    button->setCursor(Qt::PointingHandCursor);
    button->setContent(new SymbolGlyph("xmark.circle.fill", pixelSize(TextStyle::title2), tokens::inkMuted));
    // With the button as context, the connection and the callback it holds end with it. An empty
    // callback makes a click do nothing.
    QObject::connect(button, &QAbstractButton::clicked, button, [close = std::move(close)] {
        if (close) close();
    });
    return button;
}

}  // namespace vantry

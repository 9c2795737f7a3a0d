/*
 * Builds the shared pieces of a detail sheet from Qt layouts and the program's own widgets,
 * keeping no state between calls. The two layouts are installed on the widget passed in, which
 * then owns them. The link and the button are created without a parent here, so the caller has to
 * place them in a layout or give them one.
 */
#include "clean/views/CleanSheetFrame.h"

#include "ui/DesignTokens.h"
#include "ui/views/DefaultActionShortcut.h"
#include "ui/views/KitText.h"
#include "ui/views/PillButton.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/VantryButton.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantry::CleanSheetFrame {

namespace {

constexpr VantryButtonStyle kLinkStyle{6, false, true, 0};

}  // namespace

QVBoxLayout* column(QWidget* sheet, const QString& title, int width, int maximumHeight) {
    sheet->setWindowTitle(title);
    sheet->setFixedWidth(width);
    // The width is fixed but the height is merely capped: with 480 and 600, a short sheet may be
    // lower than 600.
    sheet->setMaximumHeight(maximumHeight);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(0);
    return column;
}

QHBoxLayout* headerRow(QWidget* header) {
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    return row;
}

VantryButton* neverLink(const QString& text, int sidePadding) {
    auto* link = new VantryButton(kLinkStyle);
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(sidePadding, 2, sidePadding, 2);
    line->setSpacing(6);
    line->addWidget(new SymbolGlyph("hand.raised", 13, tokens::inkBody));
    line->addWidget(new KitText(text, tokens::text13, tokens::inkBody));
    link->setContent(content);
    // The wording is set twice, in the KitText and on the button itself, so a change must reach
    // both.
    link->setText(text);
    link->setCursor(Qt::PointingHandCursor);
    return link;
}

QAbstractButton* closeButton(std::function<void()> close) {
    // Return in the sheet closes it, as the default button of a sheet does.
    return new PillButton(QCoreApplication::translate("CleanSheetFrame", "Close"), PillButton::Weight::outlined,
                          Color(tokens::brand2), true, std::move(close));
}

}  // namespace vantry::CleanSheetFrame

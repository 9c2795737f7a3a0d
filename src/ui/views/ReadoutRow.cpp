/*
 * Lays out a glyph, a phrase and an optional second phrase, and caps the first phrase's width at
 * what its words measure. That width depends on the font of the current environment, so it is
 * taken at the end of construction and again on polish and on environment changes.
 */
#include "ui/views/ReadoutRow.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"

#include <QFontMetricsF>
#include <QHBoxLayout>

#include <cmath>

namespace vantry {

ReadoutRow::ReadoutRow(std::string symbol, const Color& tint, const QString& text, std::optional<QString> trailing,
                       QWidget* parent)
    : QWidget(parent),
      glyph_(new SymbolGlyph(std::move(symbol), kSymbolSize, tint)),
      text_(new KitText(text, styleFont(TextStyle::callout), tokens::inkLabel)) {
    AccessibleControl::installFactory();
    // A sentence longer than the row takes a second line.
    text_->setWraps(true);
    glyph_->setBoxWidth(kSymbolBox);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addWidget(glyph_, 0, Qt::AlignVCenter);
    row->addWidget(text_, 1, Qt::AlignVCenter);
    if (trailing) {
        trailing_ = new KitText(*trailing, styleFont(TextStyle::callout), tokens::inkBody);
        row->addWidget(trailing_, 0, Qt::AlignVCenter);
    }
    // A wider container leaves the room after the texts, never between them.
    row->addStretch(1);
    holdTextWidth();
}

void ReadoutRow::holdTextWidth() {
    const QFont font = KitText::fontFor(styleFont(TextStyle::callout), KitEnvironment::of(this));
    const QMargins margins = text_->contentsMargins();
    text_->setMaximumWidth(static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text_->shownText()))) +
                           margins.left() + margins.right());
}

bool ReadoutRow::event(QEvent* event) {
    if (event->type() == QEvent::Polish || KitEnvironment::changedFor(event)) holdTextWidth();
    return QWidget::event(event);
}

QString ReadoutRow::accessibleLabel() const {
    // Phrases "Cache" and "2 GB" are read as "Cache, 2 GB".
    return trailing_ ? text_->text() + QStringLiteral(", ") + trailing_->text() : text_->text();
}

}  // namespace vantry

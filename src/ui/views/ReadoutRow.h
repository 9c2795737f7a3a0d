#pragma once

#include "ui/Color.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <optional>
#include <string>

namespace vantry {

class KitText;
class SymbolGlyph;

// One line of a readout list (what a removal will do): a small symbol in its
// tint, centred in a 16-pixel box so the texts of stacked rows start at one
// x, then the phrase in the label colour and, when given, a quieter second
// phrase ("ink-body") 12 pixels after it on the same line; callout text,
// 12 pixels between the parts, no spacer. The caller passes the phrases
// already looked up in the string table. Read as one element whose label is
// the phrases in order.
class ReadoutRow : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    ReadoutRow(std::string symbol, const Color& tint, const QString& text,
               std::optional<QString> trailing = std::nullopt, QWidget* parent = nullptr);

    KitText* textLabel() const { return text_; }
    KitText* trailingLabel() const { return trailing_; }  // null without a trailing phrase
    SymbolGlyph* glyph() const { return glyph_; }

    static constexpr int kSymbolBox = 16;
    static constexpr double kSymbolSize = 12;
    static constexpr int kSpacing = 12;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;

protected:
    bool event(QEvent* event) override;

private:
    // The main phrase is no wider than its words at the current text size,
    // so a wide row leaves its room after the texts, not between them.
    void holdTextWidth();

    SymbolGlyph* glyph_;
    KitText* text_;
    KitText* trailing_ = nullptr;
};

}  // namespace vantry

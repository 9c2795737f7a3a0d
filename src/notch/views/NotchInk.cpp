/*
 * Maps a ground to the panel's colours and makes labels in them. The colour functions return
 * unresolved Color values; label() is where one is resolved, against the environment of the parent
 * widget.
 */
#include "notch/views/NotchInk.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"

#include <QLabel>

namespace vantry {

namespace NotchInk {

namespace {

bool ink(WidgetGround ground) {
    return ground == WidgetGround::ink;
}

}  // namespace

Color hairline(WidgetGround ground) {
    return ink(ground) ? Color(ColorToken("widget-ink-body", 0.12)) : Color(ColorToken("widget-ink", 0.1));
}

Color unticked(WidgetGround ground) {
    return ink(ground) ? Color(ColorToken("widget-ink-body", 0.34)) : Color(ColorToken("widget-ink", 0.34));
}

Color quiet(WidgetGround ground) {
    return ink(ground) ? Color(ColorToken("widget-ink-body", 0.55)) : Color(ColorToken("widget-ink", 0.62));
}

Color body(WidgetGround ground) {
    return ink(ground) ? Color("widget-ink-body") : Color("widget-ink");
}

QLabel* label(const QString& text, const Color& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Set before the text so that markup in a name is shown as typed and not rendered by QLabel's
    // automatic format detection.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(kitFont(tokens::text13));
    QPalette palette = label->palette();
    // The colour is resolved once, here, and kept in the palette as a fixed QColor.
    palette.setColor(QPalette::WindowText, toQColor(KitEnvironment::of(parent).resolve(color)));
    label->setPalette(palette);
    return label;
}

}  // namespace NotchInk

}  // namespace vantry

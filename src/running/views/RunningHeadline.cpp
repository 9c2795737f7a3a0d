#include "running/views/RunningHeadline.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

namespace vantry {

namespace {

QString cssColor(const Rgba& rgba) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(static_cast<int>(rgba.red * 255))
        .arg(static_cast<int>(rgba.green * 255))
        .arg(static_cast<int>(rgba.blue * 255))
        .arg(rgba.alpha);
}

}  // namespace

RunningHeadline::RunningHeadline() {
    setTextFormat(Qt::RichText);
    setWordWrap(true);
}

void RunningHeadline::setRuns(QString lead, QString tail) {
    lead_ = std::move(lead);
    tail_ = std::move(tail);
    setAccessibleName(lead_ + " " + tail_);
    restyle();
}

void RunningHeadline::paintEvent(QPaintEvent* event) {
    if (KitEnvironment::of(this).colorScheme != scheme_) restyle();
    QLabel::paintEvent(event);
}

void RunningHeadline::restyle() {
    const ViewEnvironment environment = KitEnvironment::of(this);
    scheme_ = environment.colorScheme;
    QFont font = KitText::fontFor(FontSpec{24, FontWeight::semibold}, environment);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.384);
    setFont(font);
    setText(QStringLiteral("<span style=\"color:%1\">%2</span> <span style=\"color:%3\">%4</span>")
                .arg(cssColor(environment.color(tokens::inkLabel)), lead_.toHtmlEscaped(),
                     cssColor(environment.color(tokens::inkLabel.at(0.38))), tail_.toHtmlEscaped()));
}

}  // namespace vantry

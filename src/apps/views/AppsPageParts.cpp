#include "apps/views/AppsPageParts.h"

#include "ui/DesignTokens.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

CapsuleTextButton::CapsuleTextButton(const QString& caption, const FontSpec& font, QSize padding,
                                     std::optional<Color> fill, const Color& ink, std::function<void()> action,
                                     QWidget* parent)
    : KitTextButton(caption, font, padding,
                    VantryButtonStyle{.radius = 999, .scaleOnPress = true, .showsHover = true, .washInset = 0},
                    std::move(action), parent),
      fill_(std::move(fill)),
      ink_(ink) {}

void CapsuleTextButton::setFill(std::optional<Color> fill) {
    fill_ = std::move(fill);
    update();
}

void CapsuleTextButton::paintPlate(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) {
    if (fill_) painter.fillPath(ContinuousShape::capsule(rect), qcolor(*fill_, environment));
}

namespace AppsPageParts {

QHBoxLayout* row(QWidget* owner, int spacing, QMargins margins) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

QVBoxLayout* column(QWidget* owner, int spacing, QMargins margins) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

QWidget* messageView(const QString& text) {
    auto* scroll = new ClearScrollArea;
    auto* content = new QWidget;
    auto* layout = column(content, 0, {24, 16, 24, 8});
    auto* line = new KitText(text, styleFont(TextStyle::callout), tokens::inkMuted);
    line->setWraps(true);
    layout->addWidget(line);
    layout->addStretch();
    scroll->setWidget(content);
    return scroll;
}

AppServices* services(const QWidget* widget) { return KitEnvironment::of(widget).services; }

}  // namespace AppsPageParts

}  // namespace vantry

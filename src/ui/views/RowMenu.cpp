/*
 * Draws a list row's menu button and opens its menu, by click or through assistive technology.
 * QToolButton handles the press and the popup, while paintEvent replaces its whole look with one
 * glyph. The size hint and the painting both start from the same scaled text size, so the glyph
 * grows with the environment's text scale.
 */
#include "ui/views/RowMenu.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/SymbolImage.h"

#include <QAccessibleActionInterface>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace vantry {

namespace {

// Items show their icons even where the desktop hides icons in menus.
void showIcons(QMenu* menu) {
    // Goes down into submenus as well, since the icon flag belongs to the single action and is not
    // inherited.
    for (QAction* action : menu->actions()) {
        action->setIconVisibleInMenu(true);
        if (QMenu* submenu = action->menu()) showIcons(submenu);
    }
}

}  // namespace

RowMenu::RowMenu(QWidget* parent) : QToolButton(parent), menu_(new QMenu(this)) {
    AccessibleControl::installFactory();
    setMenu(menu_);
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Done at each opening rather than once, because the caller adds items after construction.
    connect(menu_, &QMenu::aboutToShow, this, [this] { showIcons(menu_); });
}

QSize RowMenu::sizeHint() const {
    // Rounded up before the 2 extra pixels are added, so the unrounded glyph fits: a scaled size
    // of 20.4 gives a button 23 pixels wide.
    const int side =
        static_cast<int>(std::ceil(scaledPixelSize(pixelSize(TextStyle::title3), KitEnvironment::of(this).textScale)));
    return {side + 2, side + 2};
}

QStringList RowMenu::accessibleActionNames() const {
    return {QAccessibleActionInterface::showMenuAction()};
}

void RowMenu::doAccessibleAction(const QString& action) {
    // Other action names are ignored. showMenu returns only once the menu has closed.
    if (action == QAccessibleActionInterface::showMenuAction()) showMenu();
}

void RowMenu::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double side = scaledPixelSize(pixelSize(TextStyle::title3), environment.textScale);
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(rect()).center());
    painter.setOpacity(isDown() ? 0.6 : 1);
    SymbolImage::paint(painter, box, "ellipsis.circle", toQColor(environment.color(tokens::inkMuted)));
}

}  // namespace vantry

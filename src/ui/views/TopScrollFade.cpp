#include "ui/views/TopScrollFade.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

namespace vantry {

TopScrollFade::TopScrollFade(QAbstractScrollArea* area)
    : QWidget(area), area_(area), viewport_(area->viewport()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    area_->installEventFilter(this);
    viewport_->installEventFilter(this);
    follow();
    show();
}

void TopScrollFade::follow() {
    const QRect viewport = viewport_->geometry();
    setGeometry(viewport.x(), viewport.y(), viewport.width(), kHeight);
    raise();
}

bool TopScrollFade::eventFilter(QObject* watched, QEvent* event) {
    // The type first, and no call on the area here: while the area is being
    // destroyed its children leave it, and it is no longer an area to ask.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Resize || type == QEvent::Move) && watched == viewport_) follow();
    if (type == QEvent::ChildAdded && watched == area_) raise();
    return false;
}

void TopScrollFade::paintEvent(QPaintEvent*) {
    const QColor ground = toQColor(KitEnvironment::of(this).ground());
    QColor clear = ground;
    clear.setAlphaF(0);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, ground);
    gradient.setColorAt(1, clear);
    QPainter painter(this);
    painter.fillRect(rect(), gradient);
}

}  // namespace vantry

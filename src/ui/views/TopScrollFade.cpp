#include "ui/views/TopScrollFade.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

namespace vantry {

TopScrollFade::TopScrollFade(QAbstractScrollArea* area) : QWidget(area), area_(area) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    area_->installEventFilter(this);
    area_->viewport()->installEventFilter(this);
    follow();
    show();
}

void TopScrollFade::follow() {
    const QRect viewport = area_->viewport()->geometry();
    setGeometry(viewport.x(), viewport.y(), viewport.width(), kHeight);
    raise();
}

bool TopScrollFade::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) follow();
    if (watched == area_ && event->type() == QEvent::ChildAdded) raise();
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

#include "ui/views/ToastHost.h"

#include "ui/DesignTokens.h"
#include "ui/views/BarPlacement.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/FloatingActionBar.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/ToastView.h"

#include <QEvent>

#include <algorithm>

namespace vantry {

namespace {

Transition toastTransition() {
    return Transition::move(Qt::BottomEdge).combined(Transition::fade());
}

// The spring, or a short fade when motion is reduced (the transition itself
// becomes a fade then).
AnimationSpec toastAnimation(const QWidget* widget) {
    return KitEnvironment::of(widget).reduceMotion ? tokens::quickEase : tokens::toastSpring;
}

}  // namespace

ToastHost::~ToastHost() { BarPlacement::stopListening(this); }

ToastHost::ToastHost(QWidget* host) : QWidget(host), host_(host) {
    // A bar that moves under the pill makes it move too.
    BarPlacement::listen(this, [this](QWidget* bar) {
        if (current_ && host_->isAncestorOf(bar)) place(current_);
    });
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(host_->rect());
    host_->installEventFilter(this);
    raise();
    // Shown only while a pill is on it: a layer over the whole window, even
    // an empty one, is painted with every repaint beneath it (a live dot's
    // beat included) and makes Qt compose the window from its root.
    setVisible(false);
}

void ToastHost::setToast(const std::optional<ToastMessage>& toast) {
    if (current_ && toast && current_->message().id == toast->id) return;
    if (!current_ && !toast) return;
    if (current_) {
        const QPointer<ToastView> leaving = current_;
        current_ = nullptr;
        MotionTransition::remove(leaving, toastTransition(), toastAnimation(this), [leaving] {
            ChildSwap::retire(leaving);
        });
    }
    if (!toast) return;
    show();
    auto* pill = new ToastView(*toast, this);
    current_ = pill;
    place(pill);
    raise();
    MotionTransition::insert(pill, toastTransition(), toastAnimation(this));
}

int ToastHost::capsuleBottom() const {
    int bottom = height() - kBottomInset;
    for (const FloatingActionBar* bar : host_->findChildren<FloatingActionBar*>()) {
        if (!bar->isVisibleTo(host_) || !bar->plate()) continue;
        const QRect plate(bar->plate()->mapTo(host_, QPoint(0, 0)), bar->plate()->size());
        if (plate.bottom() < height() - kEdgeReach) continue;
        bottom = std::min(bottom, plate.top() - kBottomInset);
    }
    return bottom;
}

void ToastHost::place(ToastView* pill) {
    const QSize size = pill->sizeFor(width());
    // The capsule's bottom, not its shadow's, sits 16 above the edge.
    const int shadowBelow = ToastView::shadowRoom().bottom();
    pill->setGeometry((width() - size.width()) / 2, capsuleBottom() - size.height() + shadowBelow, size.width(),
                      size.height());
}

// The last pill gone, the layer leaves the window.
void ToastHost::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    if (event->type() != QEvent::ChildRemoved || current_) return;
    for (QObject* child : children())
        if (qobject_cast<ToastView*>(child)) return;
    hide();
}

bool ToastHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && event->type() == QEvent::Resize) {
        setGeometry(host_->rect());
        if (current_) place(current_);
    }
    if (watched == host_ && event->type() == QEvent::ChildAdded) raise();
    return QWidget::eventFilter(watched, event);
}

}  // namespace vantry

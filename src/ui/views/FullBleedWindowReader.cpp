#include "ui/views/FullBleedWindowReader.h"

#include "ui/views/WindowChrome.h"

#include <QEvent>
#include <QHash>
#include <QTimer>
#include <QVariant>

namespace vantry {

namespace {

constexpr const char* kWatched = "vantry.fullBleedWatched";

struct WindowClaim {
    int holders = 0;
    WindowChrome saved;
};

QHash<const QWidget*, WindowClaim>& registry() {
    static QHash<const QWidget*, WindowClaim> claims;
    return claims;
}

void scheduleApply(QWidget* window) {
    QTimer::singleShot(0, window, [window] {
        // Released again before this ran: nothing to apply.
        if (!registry().contains(window)) return;
        WindowChrome::write(window, registry().value(window).saved.fullBleed());
    });
}

void scheduleRestore(QWidget* window, WindowChrome saved) {
    QTimer::singleShot(0, window, [window, saved] {
        // Claimed again before this ran: the new claim keeps the window.
        if (registry().contains(window)) return;
        WindowChrome::write(window, saved);
    });
}

}  // namespace

FullBleedWindowReader::FullBleedWindowReader(QWidget* view) : QWidget(view) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(0, 0);
    if (view && view->isVisible()) show();
}

FullBleedWindowReader::~FullBleedWindowReader() {
    release();
}

int FullBleedWindowReader::claims(const QWidget* window) {
    return registry().value(window).holders;
}

void FullBleedWindowReader::claim(QWidget* window) {
    if (window == claimed_) return;
    release();
    claimed_ = window;
    WindowClaim& entry = registry()[window];
    if (entry.holders++ == 0) {
        entry.saved = WindowChrome::read(window);
        if (!window->property(kWatched).toBool()) {
            window->setProperty(kWatched, true);
            QObject::connect(window, &QObject::destroyed, [window] { registry().remove(window); });
        }
        scheduleApply(window);
    }
}

void FullBleedWindowReader::release() {
    QWidget* window = claimed_;
    claimed_ = nullptr;
    if (!window) return;
    auto found = registry().find(window);
    if (found == registry().end()) return;
    if (--found->holders > 0) return;
    const WindowChrome saved = found->saved;
    registry().erase(found);
    scheduleRestore(window, saved);
}

bool FullBleedWindowReader::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Show: claim(window()); break;
        case QEvent::Hide: release(); break;
        case QEvent::ParentChange:
            if (claimed_ && claimed_ != window()) {
                release();
                if (isVisible()) claim(window());
            }
            break;
        default: break;
    }
    return QWidget::event(event);
}

}  // namespace vantry

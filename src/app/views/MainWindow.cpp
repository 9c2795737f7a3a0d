#include "app/views/MainWindow.h"

#include "model/AppDefaults.h"
#include "ui/views/WindowPlacement.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <QTimer>

namespace vantry {

namespace {

std::optional<MainWindow::HandedIn>& handedIn() {
    static std::optional<MainWindow::HandedIn> geometry;
    return geometry;
}

std::optional<MainWindow::HandedIn> parsedGeometry(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(?:(\\d+)x(\\d+))?(?:\\+(\\d+)\\+(\\d+))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch() || text.isEmpty()) return std::nullopt;
    MainWindow::HandedIn geometry;
    if (match.hasCaptured(1)) geometry.size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    if (match.hasCaptured(3)) geometry.at = QPoint(match.captured(3).toInt(), match.captured(4).toInt());
    return geometry;
}

struct KeptGeometry {
    QPoint at;
    QSize size;
    bool maximised = false;
    // The frame the window manager drew: a new start knows none before it
    // shows, and the window manager places the client, not the frame.
    QMargins frame;
};

std::optional<std::int64_t> integer(const PropertyValue::Dictionary& kept, const char* key) {
    const auto found = kept.find(key);
    if (found == kept.end() || !found->second.asInteger()) return std::nullopt;
    return *found->second.asInteger();
}

std::optional<KeptGeometry> keptGeometry() {
    const std::optional<PropertyValue> stored = AppDefaults::store().object(MainWindow::kGeometryKey);
    const PropertyValue::Dictionary* kept = stored ? stored->asDictionary() : nullptr;
    if (!kept) return std::nullopt;
    const auto x = integer(*kept, "x"), y = integer(*kept, "y"), width = integer(*kept, "width"),
               height = integer(*kept, "height");
    if (!x || !y || !width || !height || *width <= 0 || *height <= 0) return std::nullopt;
    const auto maximised = kept->find("maximized");
    const auto side = [&kept](const char* key) { return std::clamp<std::int64_t>(integer(*kept, key).value_or(0), 0, 200); };
    return KeptGeometry{QPoint(int(*x), int(*y)), QSize(int(*width), int(*height)),
                        maximised != kept->end() && maximised->second.asBool() && *maximised->second.asBool(),
                        QMargins(int(side("frameLeft")), int(side("frameTop")), int(side("frameRight")),
                                 int(side("frameBottom")))};
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QString::fromLatin1(kSceneIdentifier));
    // The dashboard names the page it shows once it is in.
    setWindowTitle(QStringLiteral("Vantry"));
    placeOnScreen();
    keep_ = new QTimer(this);
    keep_->setSingleShot(true);
    keep_->setInterval(500);
    connect(keep_, &QTimer::timeout, this, &MainWindow::keepGeometry);
    // The app quits without closing its window.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::keepGeometry);
}

// Placed again at the first show, once the content (and its least size) is in.
void MainWindow::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        placeOnScreen();
        // Before the window is mapped, so the window manager maps it maximised.
        if (restoreMaximised_) setWindowState(windowState() | Qt::WindowMaximized);
        // The first window alone takes it.
        handedIn().reset();
    }
    QMainWindow::showEvent(event);
    // Once shown, its frame is known: inside the screen with it.
    QTimer::singleShot(0, this, [this] { WindowPlacement::keepInside(this); });
}

std::optional<MainWindow::HandedIn> MainWindow::takeGeometryArgument(int& argc, char** argv) {
    for (int at = 1; at + 1 < argc; ++at) {
        if (qstrcmp(argv[at], "-geometry") != 0 && qstrcmp(argv[at], "--geometry") != 0) continue;
        const std::optional<HandedIn> geometry = parsedGeometry(QString::fromLocal8Bit(argv[at + 1]));
        for (int from = at + 2; from <= argc; ++from) argv[from - 2] = argv[from];
        argc -= 2;
        return geometry;
    }
    return std::nullopt;
}

void MainWindow::setGeometryHandedIn(std::optional<HandedIn> geometry) { handedIn() = geometry; }

void MainWindow::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    keepGeometry();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) geometryChanged();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    geometryChanged();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    geometryChanged();
}

void MainWindow::geometryChanged() {
    if (placed_ && keep_ && isVisible()) keep_->start();
}

void MainWindow::keepGeometry() {
    if (!placed_) return;
    if (keep_) keep_->stop();
    std::optional<KeptGeometry> kept = keptGeometry();
    const Qt::WindowStates state = windowState();
    const bool maximised = state.testFlag(Qt::WindowMaximized);
    // Only a normal window's size and place are its own; a maximised one
    // keeps the size it had before (or the one Qt kept for its restore).
    if (!state.testAnyFlags(Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        kept = KeptGeometry{frameGeometry().topLeft(), size(), false, WindowPlacement::frameOf(this)};
    else if (!kept)
        kept = KeptGeometry{normalGeometry().topLeft(), normalGeometry().size(), false, {}};
    if (kept->size.isEmpty()) return;
    if (!state.testFlag(Qt::WindowMinimized)) kept->maximised = maximised;
    const PropertyValue::Dictionary stored{{"x", PropertyValue(std::int64_t(kept->at.x()))},
                                           {"y", PropertyValue(std::int64_t(kept->at.y()))},
                                           {"width", PropertyValue(std::int64_t(kept->size.width()))},
                                           {"height", PropertyValue(std::int64_t(kept->size.height()))},
                                           {"maximized", PropertyValue(kept->maximised)},
                                           {"frameLeft", PropertyValue(kept->frame.left())},
                                           {"frameTop", PropertyValue(kept->frame.top())},
                                           {"frameRight", PropertyValue(kept->frame.right())},
                                           {"frameBottom", PropertyValue(kept->frame.bottom())}};
    PreferenceDomain& defaults = AppDefaults::store();
    const std::optional<PropertyValue> before = defaults.object(kGeometryKey);
    if (before && before->asDictionary() && *before->asDictionary() == stored) return;
    defaults.set(kGeometryKey, PropertyValue(stored));
}

// A geometry handed in comes first, then the one kept from the last start,
// then the default size centred; each inside the screen.
void MainWindow::placeOnScreen() {
    const std::optional<HandedIn>& given = handedIn();
    const std::optional<KeptGeometry> kept = given ? std::nullopt : keptGeometry();
    QSize size = kDefaultSize;
    std::optional<QPoint> at;
    QMargins frame;
    if (given) {
        if (given->size) size = *given->size;
        at = given->at;
    } else if (kept) {
        size = kept->size;
        at = kept->at;
        frame = kept->frame;
    }
    restoreMaximised_ = kept && kept->maximised;
    WindowPlacement::place(this, {size, at, frame, minimumSizeHint().expandedTo(minimumSize())});
}

}  // namespace vantry

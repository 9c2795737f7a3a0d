#include "app/views/MainWindow.h"

#include "ui/views/WindowPlacement.h"

#include <QRegularExpression>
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

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QString::fromLatin1(kSceneIdentifier));
    setWindowTitle(QStringLiteral("Vantry — Status"));
    placeOnScreen();
}

// Placed again at the first show, once the content (and its least size) is in.
void MainWindow::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        placeOnScreen();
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

void MainWindow::placeOnScreen() {
    const std::optional<HandedIn>& given = handedIn();
    const QSize size = given && given->size ? *given->size : kDefaultSize;
    const std::optional<QPoint> at = given ? given->at : std::nullopt;
    WindowPlacement::place(this, {size, at, {}, minimumSizeHint().expandedTo(minimumSize())});
}

}  // namespace vantry

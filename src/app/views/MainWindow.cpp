#include "app/views/MainWindow.h"

#include "ui/views/WindowPlacement.h"

#include <QTimer>

namespace vantry {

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
    }
    QMainWindow::showEvent(event);
    // Once shown, its frame is known: inside the screen with it.
    QTimer::singleShot(0, this, [this] { WindowPlacement::keepInside(this); });
}

void MainWindow::placeOnScreen() {
    WindowPlacement::place(this, {kDefaultSize, std::nullopt, {}, minimumSizeHint().expandedTo(minimumSize())});
}

}  // namespace vantry

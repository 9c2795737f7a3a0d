#include "app/views/MainWindow.h"

namespace vantry {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QString::fromLatin1(kSceneIdentifier));
    setWindowTitle(QStringLiteral("Vantry — Status"));
    resize(1080, 860);
}

}  // namespace vantry

#include "app/views/BuildAwareWindow.h"

namespace vantry {

BuildAwareWindow::BuildAwareWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QString::fromLatin1(kSceneIdentifier));
    setWindowTitle(QStringLiteral("Build-aware cleaning"));
    resize(460, 560);
}

}  // namespace vantry

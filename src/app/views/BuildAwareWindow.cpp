#include "app/views/BuildAwareWindow.h"

#include "app/views/BuildAwarePanel.h"

#include <QVBoxLayout>

namespace vantry {

BuildAwareWindow::BuildAwareWindow(VantryModel* model, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QString::fromLatin1(kSceneIdentifier));
    setWindowTitle(tr("Build-aware cleaning"));
    resize(460, 560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (model) {
        panel_ = new BuildAwarePanel(*model);
        column->addWidget(panel_);
    }
}

}  // namespace vantry

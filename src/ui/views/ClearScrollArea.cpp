#include "ui/views/ClearScrollArea.h"

#include "ui/views/KitScrollBar.h"

#include <QScrollBar>

namespace vantry {

ClearScrollArea::ClearScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    useKitScrollBars(this);
}

void ClearScrollArea::replaceContent(QWidget* content) {
    const int scrolled = verticalScrollBar()->value();
    if (QWidget* old = takeWidget()) old->deleteLater();
    setWidget(content);
    verticalScrollBar()->setValue(scrolled);
}

}  // namespace vantry

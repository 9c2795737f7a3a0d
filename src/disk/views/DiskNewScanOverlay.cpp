#include "disk/views/DiskNewScanOverlay.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace vantry {

DiskNewScanOverlay* DiskNewScanOverlay::open(QWidget* from, DiskNewScanSheet::Inputs inputs) {
    QWidget* host = from ? from->window() : nullptr;
    if (!host) return nullptr;
    auto* overlay = new DiskNewScanOverlay(host, std::move(inputs));
    overlay->show();
    overlay->raise();
    return overlay;
}

DiskNewScanOverlay::DiskNewScanOverlay(QWidget* host, DiskNewScanSheet::Inputs inputs) : QWidget(host) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(tr("Close the new scan"));
    QPointer<DiskNewScanOverlay> self(this);
    auto after = std::move(inputs.dismiss);
    // The sheet's dismiss runs inside its own handlers: the overlay goes later.
    inputs.dismiss = [self, after] {
        if (self) self->close();
        if (after) after();
    };
    sheet_ = new DiskNewScanSheet(std::move(inputs), this);
    host->installEventFilter(this);
    place();
}

void DiskNewScanOverlay::close() {
    if (closing_) return;
    closing_ = true;
    hide();
    deleteLater();
}

void DiskNewScanOverlay::place() {
    if (QWidget* host = parentWidget()) setGeometry(host->rect());
    const QSize size = sheet_->sizeHint();
    sheet_->setGeometry((width() - size.width()) / 2, std::max(0, (height() - size.height()) / 2), size.width(),
                        std::min(size.height(), height()));
}

bool DiskNewScanOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

void DiskNewScanOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(Color(tokens::black.at(0.16)), KitEnvironment::of(this)));
}

void DiskNewScanOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!sheet_->geometry().contains(event->position().toPoint())) sheet_->cancel();
}

}  // namespace vantry

#include "developer/views/SheetScrim.h"

#include "ui/views/EscapeShortcut.h"

#include <QPainter>
#include <QShortcut>

namespace vantry {

SheetScrim::SheetScrim(QWidget* sheet, std::function<void()> close, QWidget* page)
    : QWidget(page), close_(std::move(close)), sheet_(sheet) {
    sheet_->setParent(this);
    sheet_->show();
    auto* escape = EscapeShortcut::make(this, Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, this, [this] { close_(); });
    setFocusPolicy(Qt::StrongFocus);
}

void SheetScrim::place() {
    setGeometry(parentWidget()->rect());
    const QSize size = sheet_->size().boundedTo(this->size());
    sheet_->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

void SheetScrim::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 70)); }

void SheetScrim::mousePressEvent(QMouseEvent*) { close_(); }

}  // namespace vantry

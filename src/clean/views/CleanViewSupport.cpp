#include "clean/views/CleanViewSupport.h"

#include "ui/views/KitEnvironment.h"
#include "ui/views/SymbolImage.h"

#include <QAbstractButton>
#include <QEvent>
#include <QWidget>

namespace vantry {

QIcon menuIcon(const QWidget* widget, std::string_view symbol) {
    const QColor ink = widget ? widget->palette().color(QPalette::WindowText) : QColor(Qt::black);
    QIcon icon;
    for (int side : {16, 32}) icon.addPixmap(SymbolImage::pixmap(symbol, side, ink));
    return icon;
}

namespace {

class InkFollower : public QObject {
public:
    InkFollower(QAbstractButton* button, std::string symbol) : QObject(button), symbol_(std::move(symbol)) {
        button->installEventFilter(this);
        refresh(button);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange || event->type() == KitEnvironment::changeEventType()) {
            refresh(static_cast<QAbstractButton*>(watched));
        }
        return false;
    }

private:
    void refresh(QAbstractButton* button) const { button->setIcon(menuIcon(button, symbol_)); }

    std::string symbol_;
};

}  // namespace

void followInk(QAbstractButton* button, std::string symbol) { new InkFollower(button, std::move(symbol)); }

std::optional<AnimationSpec> actionMotion(const QWidget* widget, AnimationSpec animation) {
    const bool reduce = (widget && KitEnvironment::of(widget).reduceMotion) || KitEnvironment::systemReduceMotion();
    if (reduce) return std::nullopt;
    return animation;
}

CleanAccessibleGroup::CleanAccessibleGroup(QAccessible::Role role, QWidget* parent) : QWidget(parent), role_(role) {
    AccessibleControl::installFactory();
}

void retire(QWidget* widget) {
    if (!widget) return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

}  // namespace vantry

#pragma once

#include "ui/DesignTokens.h"
#include "ui/ViewEnvironment.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QList>
#include <QPainter>
#include <QWidget>

#include <functional>

namespace vantry {

// A small widget of the gallery that paints itself with a function of the environment.
class Sample : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRectF&, const ViewEnvironment&)>;
    Sample(QSize size, Paint paint, QWidget* parent = nullptr) : QWidget(parent), paint_(std::move(paint)) {
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paint_(painter, QRectF(rect()), KitEnvironment::of(this));
    }

private:
    Paint paint_;
};

// The width of a gallery sample.
inline constexpr int kWidth = 560;

// Widgets side by side, left-aligned.
inline QWidget* row(const QList<QWidget*>& widgets, int spacing = 12) {
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    for (QWidget* widget : widgets) line->addWidget(widget, 0, Qt::AlignVCenter);
    line->addStretch();
    return holder;
}

// A small muted line under or beside a sample.
inline KitText* sampleCaption(const QString& text) {
    return new KitText(text, styleFont(TextStyle::caption), tokens::inkMuted);
}

// A sample centred over its caption.
inline QWidget* withCaption(QWidget* sample, const QString& text) {
    auto* holder = new QWidget;
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->addWidget(sample, 0, Qt::AlignHCenter);
    stack->addWidget(sampleCaption(text), 0, Qt::AlignHCenter);
    return holder;
}

// A left-button press or release at the widget's centre, as the pointer would send it.
inline void sendMouse(QWidget* widget, QEvent::Type type) {
    const QPointF at = QRectF(widget->rect()).center();
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Runs `make` with the desktop's Reduce Motion on, so what it starts lands at once.
template <typename Make>
auto withoutMotion(Make make) {
    const EnvironmentOverrides saved = KitEnvironment::shared().appOverrides();
    EnvironmentOverrides still = saved;
    still.reduceMotion = true;
    KitEnvironment::shared().setAppOverrides(still);
    auto made = make();
    KitEnvironment::shared().setAppOverrides(saved);
    return made;
}

}  // namespace vantry

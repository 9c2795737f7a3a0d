#pragma once

#include "ui/DesignTokens.h"
#include "ui/ViewEnvironment.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QHBoxLayout>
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

}  // namespace vantry

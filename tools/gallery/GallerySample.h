#pragma once

#include "ui/ViewEnvironment.h"
#include "ui/views/KitEnvironment.h"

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

}  // namespace vantry

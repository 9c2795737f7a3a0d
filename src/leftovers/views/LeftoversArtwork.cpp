#include "leftovers/views/LeftoversArtwork.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QEasingCurve>
#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantry {

namespace {

constexpr double kSpringSeconds = 0.55;  // the opening spring's response
constexpr double kLastDelay = 0.055 * 2 + 0.05 * 2 + 0.09;

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

namespace LeftoverShapes {

QPainterPath folderBack(const QRectF& rect) {
    QPainterPath path;
    const double r = 0.05 * rect.width();
    path.addRoundedRect(rect, r, r);
    return path;
}

QPainterPath folderFront(const QRectF& rect, double tabHeight, double tabCrown, double tabBase, double tabOrigin) {
    const double w = rect.width(), h = rect.height();
    const double minX = rect.left(), maxX = rect.right(), minY = rect.top(), maxY = rect.bottom();
    const double r = 0.05 * w, t = 0.028 * w;
    const double yb = minY + tabHeight * h;
    const double x0 = minX + tabOrigin * w, x1 = x0 + tabBase * w;
    const double c0 = x0 + (tabBase - tabCrown) * w / 2, c1 = c0 + tabCrown * w;
    QPainterPath p;
    p.moveTo(minX, maxY - r);
    p.lineTo(minX, yb + r);
    p.quadTo(minX, yb, minX + r, yb);
    p.lineTo(x0, yb);
    p.cubicTo(x0 + 0.55 * (c0 - x0), yb, c0 - 0.2 * (c0 - x0), minY + t, c0, minY + t);
    p.quadTo(c0, minY, c0 + t, minY);
    p.lineTo(c1 - t, minY);
    p.quadTo(c1, minY, c1, minY + t);
    p.cubicTo(c1 + 0.2 * (x1 - c1), minY + t, x1 - 0.55 * (x1 - c1), yb, x1, yb);
    p.lineTo(maxX - r, yb);
    p.quadTo(maxX, yb, maxX, yb + r);
    p.lineTo(maxX, maxY - r);
    p.quadTo(maxX, maxY, maxX - r, maxY);
    p.lineTo(minX + r, maxY);
    p.quadTo(minX, maxY, minX, maxY - r);
    p.closeSubpath();
    return p;
}

QPainterPath paper(const QRectF& rect, double fold) {
    const double h = rect.height(), r = 0.16 * h, f = fold * h;
    const double minX = rect.left(), maxX = rect.right(), minY = rect.top(), maxY = rect.bottom();
    QPainterPath p;
    p.moveTo(minX + r, minY);
    p.lineTo(maxX - f, minY);
    p.lineTo(maxX, minY + f);
    p.lineTo(maxX, maxY - r);
    p.quadTo(maxX, maxY, maxX - r, maxY);
    p.lineTo(minX + r, maxY);
    p.quadTo(minX, maxY, minX, maxY - r);
    p.lineTo(minX, minY + r);
    p.quadTo(minX, minY, minX + r, minY);
    p.closeSubpath();
    return p;
}

QPainterPath paperFold(const QRectF& rect, double fold) {
    const double f = fold * rect.height();
    QPainterPath p;
    p.moveTo(rect.right() - f, rect.top());
    p.lineTo(rect.right(), rect.top() + f);
    p.lineTo(rect.right() - f, rect.top() + f);
    p.closeSubpath();
    return p;
}

}  // namespace LeftoverShapes

LeftoversArtwork::LeftoversArtwork(double edge, QWidget* parent)
    : QWidget(parent), edge_(edge), clock_(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
    setFixedSize(sizeHint());
    clock_->setStartValue(0.0);
    clock_->setEndValue(kLastDelay + kSpringSeconds * 1.6);
    clock_->setDuration(static_cast<int>((kLastDelay + kSpringSeconds * 1.6) * 1000));
    connect(clock_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        elapsed_ = value.toDouble();
        update();
    });
}

QSize LeftoversArtwork::sizeHint() const {
    const int side = static_cast<int>(std::ceil(edge_));
    return {side, side};
}

void LeftoversArtwork::setEdge(double edge) {
    edge_ = edge;
    setFixedSize(sizeHint());
    update();
}

void LeftoversArtwork::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!opened_) open();
}

void LeftoversArtwork::open() {
    if (opened_) return;
    opened_ = true;
    if (KitEnvironment::of(this).reduceMotion) {
        elapsed_ = 1e9;  // everything at once, at its end
        update();
        return;
    }
    clock_->start();
}

double LeftoversArtwork::layerProgress(double delaySeconds) const {
    if (!opened_) return 0;
    const double t = (elapsed_ - delaySeconds) / (kSpringSeconds * 1.6);
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // A slightly underdamped settle, like the opening spring.
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::OutBack);
        c.setOvershoot(0.9);
        return c;
    }();
    return curve.valueForProgress(t);
}

void LeftoversArtwork::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto environment = KitEnvironment::of(this);
    const auto color = [&](ColorToken token) { return toQColor(environment.color(token)); };
    const double fw = 0.56 * edge_, fh = 0.72 * fw, pw = 0.86 * fw, ph = 0.3 * pw;
    const double frameHeight = edge_ * (1 - 0.28 * std::sin(radians(20)));
    const double baseline = frameHeight;  // folders stand on the bottom of the upper frame

    // Side folders first, the middle one on top.
    for (int i : {0, 2, 1}) {
        const double p = layerProgress(0.055 * i);
        const double scale = i == 1 ? 1.0 : 0.9;
        painter.save();
        painter.translate(edge_ / 2 + (i - 1) * 0.13 * fw * p, baseline);
        painter.rotate((i - 1) * 20 * p);
        painter.scale(scale, scale);
        // Shadow of the folder, drawn soft under it.
        painter.setPen(Qt::NoPen);
        QColor shadow = color(tokens::brand1.at(0.2));
        for (int k = 3; k >= 1; --k) {
            shadow.setAlphaF(0.2 / 3);
            painter.setBrush(shadow);
            const double grow = k * 0.015 * edge_;
            painter.drawRoundedRect(QRectF(-fw / 2 - grow, -fh - grow + 0.016 * edge_, fw + 2 * grow, fh + 2 * grow), 6, 6);
        }
        // Back.
        const QRectF back(-0.97 * fw / 2, -0.92 * fh - 0.1 * fh - (fh - 0.92 * fh) / 2, 0.97 * fw, 0.92 * fh);
        QLinearGradient backFill(back.topLeft(), back.bottomLeft());
        backFill.setColorAt(0, color(tokens::brand2.at(0.92)));
        backFill.setColorAt(1, color(tokens::brand1.at(0.96)));
        painter.fillPath(LeftoverShapes::folderBack(back), backFill);
        // Sheets, the rearmost first.
        for (int j = 0; j < 3; ++j) {
            const int k = 2 - j;
            const double q = layerProgress(0.055 * i + 0.05 * j + 0.09);
            const double width = pw * (1 - 0.07 * k);
            const double rise = 0.14 * fh + ((0.52 * fh + 0.72 * ph * k) - 0.14 * fh) * q;
            painter.save();
            painter.translate(0, -rise);
            painter.rotate((j - 1) * 2.5 * q);
            const QRectF sheet(-width / 2, -ph, width, ph);
            painter.fillPath(LeftoverShapes::paper(sheet.translated(0, 0.1 * ph)), color(tokens::brand1.at(0.16)));
            painter.fillPath(LeftoverShapes::paper(sheet), color(tokens::surfaceCard));
            painter.fillPath(LeftoverShapes::paperFold(sheet), color(tokens::brand2.at(0.18)));
            const double left = sheet.left() + 0.34 * ph, top = sheet.top() + 0.3 * ph;
            painter.setBrush(color(tokens::brand2.at(0.34)));
            painter.drawRoundedRect(QRectF(left, top, 0.34 * pw, 0.11 * ph), 0.055 * ph, 0.055 * ph);
            painter.setBrush(color(tokens::brand2.at(0.15)));
            painter.drawRoundedRect(QRectF(left, top + 0.11 * ph + 0.16 * ph, 0.52 * pw, 0.09 * ph), 0.045 * ph, 0.045 * ph);
            painter.restore();
        }
        // Front, tipped about the horizontal axis through its bottom edge.
        const double tilt = 17 * layerProgress(0.055 * i + 0.05);
        QTransform tip;
        tip.rotate(tilt, Qt::XAxis);
        painter.setTransform(tip * painter.transform());
        const QRectF front(-fw / 2, -fh, fw, fh);
        QLinearGradient frontFill(front.topLeft(), front.bottomLeft());
        frontFill.setColorAt(0, color(tokens::brand2));
        frontFill.setColorAt(1, color(tokens::brand2.at(0.86)));
        painter.fillPath(LeftoverShapes::folderFront(front), frontFill);
        painter.restore();
    }
}

}  // namespace vantry

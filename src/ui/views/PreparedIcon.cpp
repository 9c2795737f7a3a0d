#include "ui/views/PreparedIcon.h"

#include "base/services/BackgroundLane.h"

#include <QFuture>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace vantry {

namespace {

// As the SVG icon engine draws a picture: the document's own proportions
// fitted into the square, on a transparent ground.
QImage drawSvg(QSvgRenderer& renderer, int side) {
    QSize shown = renderer.defaultSize();
    if (shown.isEmpty()) return {};
    shown.scale(side, side, Qt::KeepAspectRatio);
    if (shown.isEmpty()) return {};
    QImage image(shown, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

struct Prepared {
    QString path;
    std::vector<int> sides;
    QFuture<std::vector<QImage>> drawn;
    // Made on the main thread at the first size that was not drawn ahead.
    std::optional<QIcon> svg;

    QIcon& fallback() {
        if (!svg) svg = QIcon(path);
        return *svg;
    }
};

class PreparedEngine final : public QIconEngine {
public:
    explicit PreparedEngine(std::shared_ptr<Prepared> prepared) : prepared_(std::move(prepared)) {}

    // `size` is in device pixels (QIcon scales it before it asks).
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (mode == QIcon::Normal && state == QIcon::Off && size.width() == size.height()) {
            const auto& sides = prepared_->sides;
            if (auto at = std::find(sides.begin(), sides.end(), size.width()); at != sides.end()) {
                const std::vector<QImage>& images = prepared_->drawn.result();
                const auto index = static_cast<std::size_t>(at - sides.begin());
                if (index < images.size() && !images[index].isNull()) return QPixmap::fromImage(images[index]);
            }
        }
        return prepared_->fallback().pixmap(size, 1.0, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const int side = static_cast<int>(std::lround(std::min(rect.width(), rect.height()) * ratio));
        QPixmap drawn = pixmap(QSize(side, side), mode, state);
        if (drawn.isNull()) return;
        drawn.setDevicePixelRatio(ratio);
        QSizeF shown = QSizeF(drawn.size()) / ratio;
        const QPointF corner(rect.x() + (rect.width() - shown.width()) / 2, rect.y() + (rect.height() - shown.height()) / 2);
        painter->drawPixmap(corner, drawn);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode != QIcon::Normal || state != QIcon::Off) return sizes;
        for (int side : prepared_->sides) sizes.push_back(QSize(side, side));
        return sizes;
    }

    QString key() const override { return QStringLiteral("vantry.prepared"); }
    QIconEngine* clone() const override { return new PreparedEngine(prepared_); }

private:
    std::shared_ptr<Prepared> prepared_;
};

}  // namespace

QIcon preparedSvgIcon(const QString& svgPath, std::vector<int> sides) {
    auto prepared = std::make_shared<Prepared>();
    prepared->path = svgPath;
    prepared->sides = std::move(sides);
    prepared->drawn = QtConcurrent::run(&BackgroundLane::shared().userInitiatedPool(),
                                        [path = svgPath, sides = prepared->sides] {
                                            std::vector<QImage> images;
                                            QSvgRenderer renderer(path);
                                            if (!renderer.isValid()) return images;
                                            for (int side : sides) images.push_back(drawSvg(renderer, side));
                                            return images;
                                        });
    return QIcon(new PreparedEngine(std::move(prepared)));
}

}  // namespace vantry

#include "app/views/OnboardingMarkView.h"

#include "ui/services/IconCaches.h"
#include "ui/views/IconTile.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

OnboardingMarkView::OnboardingMarkView(OnboardingMark mark, double size, QWidget* parent)
    : QWidget(parent), mark_(std::move(mark)), size_(size) {
    const int side = qRound(size);
    setFixedSize(side, side);
    auto tile = [this, side](std::string symbol, const Color& tint, const Color& background) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new IconTile(std::move(symbol), tint, background, side));
    };
    switch (mark_.kind) {
        case OnboardingMark::Kind::fileIcon: image_ = fileIcon(mark_.value, &OnboardingMarkView::workspaceIcon); break;
        case OnboardingMark::Kind::appIcon:
            image_ = QGuiApplication::windowIcon();
            if (image_.isNull()) tile("app.dashed", tokens::inkMuted, tokens::surfaceFill);
            break;
        case OnboardingMark::Kind::symbol: tile(mark_.value, tokens::brand2, tokens::brand2.at(0.12)); break;
    }
}

QIcon OnboardingMarkView::fileIcon(const std::string& path, const std::function<QIcon(const std::string&)>& workspace) {
    auto& cache = sharedIconCache();
    if (auto cached = cache.value(path)) return *cached;
    QIcon icon = workspace(path);
    cache.insert(icon, path);
    return icon;
}

QIcon OnboardingMarkView::workspaceIcon(const std::string& path) {
    static QFileIconProvider provider;
    // The top of the startup disk shows as a drive, not as a folder.
    if (path == "/") return provider.icon(QAbstractFileIconProvider::Drive);
    return provider.icon(QFileInfo(QString::fromStdString(path)));
}

QSize OnboardingMarkView::sizeHint() const { return {qRound(size_), qRound(size_)}; }

void OnboardingMarkView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int side = qRound(size_);
    const QPixmap pixmap = image_.pixmap(QSize(side, side), devicePixelRatioF());
    if (pixmap.isNull()) return;
    // Fitted with its own proportions inside the square.
    QSizeF shown = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
    shown.scale(QSizeF(side, side), Qt::KeepAspectRatio);
    const QRectF box((side - shown.width()) / 2, (side - shown.height()) / 2, shown.width(), shown.height());
    painter.drawPixmap(box, pixmap, QRectF(pixmap.rect()));
}

}  // namespace vantry

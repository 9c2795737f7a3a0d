/*
 * Builds the About card as one column: an empty slot for the icon, then the name, the version and
 * the rights line, with a close button outside the column. The layout places the slot, iconRect
 * reads that place, and paintEvent draws the icon there, while resizeEvent pins the button near
 * the top left corner. The button and Escape both end in the button's click, which runs dismiss_;
 * taking the card away is left to that callback.
 */
#include "ui/views/AboutView.h"

#include "ui/AboutLines.h"
#include "ui/views/CloseCircleLook.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/KitAssets.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PreparedIcon.h"
#include "ui/views/ShadowPainter.h"
#include "ui/views/SymbolImage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace vantry {

namespace {

constexpr int kCloseSide = 26;
constexpr int kCloseInset = 12;

// The round "xmark" button in the corner.
class AboutCloseButton : public QAbstractButton {
public:
    explicit AboutCloseButton(QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(kCloseSide, kCloseSide);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(AboutView::tr("Close About"));
        // Reachable with Tab, while a mouse click does not move the focus here.
        setFocusPolicy(Qt::TabFocus);
    }

    bool hitButton(const QPoint& position) const override {
        const QPointF offset = QPointF(position) - QRectF(rect()).center();
        // Only the circle takes clicks. Its radius is 13, so the limit is 26 × 26 / 4 = 169; a
        // corner of the square, 13 off both ways, gives 338 and misses.
        return offset.x() * offset.x() + offset.y() * offset.y() <= kCloseSide * kCloseSide / 4.0;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The painted box follows the pixel size of the subheadline font, while the button itself
        // stays at its fixed side.
        const qreal side =
            KitText::fontFor(styleFont(TextStyle::subheadline, FontWeight::bold), KitEnvironment::of(this)).pixelSize();
        CloseCircleLook::paint(
            this, QRectF(rect().center().x() - side / 2 + 0.5, rect().center().y() - side / 2 + 0.5, side, side));
    }
};

}  // namespace

QIcon AboutView::preparedAppIcon(std::vector<int> sides) {
    // Resource paths can be found only once the assets are registered, so this comes before the
    // exists test. Without the asset, appIcon() answers and the sides go unused.
    registerKitAssets();
    const QString asset = QStringLiteral(":/assets/Vantry.svg");
    if (!QFile::exists(asset)) return appIcon();
    return preparedSvgIcon(asset, std::move(sides));
}

QIcon AboutView::appIcon() {
    // An icon already set on the application wins, and the asset and theme are then not touched.
    if (const QIcon window = QApplication::windowIcon(); !window.isNull()) return window;
    registerKitAssets();
    // Named with its suffix: a name without one sends the icon to the
    // content-type database, which takes milliseconds to load at launch.
    if (const QIcon asset(QStringLiteral(":/assets/Vantry.svg")); !asset.isNull()) return asset;
    SymbolImage::installIconTheme();
    return QIcon::fromTheme(QStringLiteral("application-x-executable"));
}

AboutView::AboutView(std::function<void()> dismiss, QWidget* parent)
    : CardSurface(26, std::nullopt, parent), dismiss_(std::move(dismiss)), icon_(appIcon()) {
    setFixedWidth(kWidth);
    auto* column = contentLayout();
    column->setContentsMargins(kPaddingX, kPaddingY, kPaddingX, kPaddingY);
    column->setSpacing(12);
    // The card paints the icon and its shadow over this slot (the shadow
    // reaches past it); 2 pixels stay clear below the picture.
    iconSlot_ = new QWidget;
    iconSlot_->setFixedSize(kIconSide, kIconSide + 2);
    column->addWidget(iconSlot_, 0, Qt::AlignHCenter);

    auto* name = new KitText(tr("Vantry"), styleFont(TextStyle::title, FontWeight::bold), tokens::inkLabel);
    name->setAlignment(Qt::AlignHCenter);
    column->addWidget(name, 0, Qt::AlignHCenter);

    version_ =
        new KitText(QString::fromStdString(AboutLines::versionLine()), styleFont(TextStyle::body), tokens::inkMuted);
    version_->setAlignment(Qt::AlignHCenter);
    column->addWidget(version_, 0, Qt::AlignHCenter);

    rights_ =
        new KitText(QString::fromStdString(AboutLines::rightsLine()), styleFont(TextStyle::body), tokens::inkMuted);
    rights_->setWraps(true);
    // Wrapping breaks at this width: the card's width less the padding on both sides.
    rights_->setFixedWidth(kWidth - 2 * kPaddingX);
    rights_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(rights_);

    // A child of the card but in no layout, so resizeEvent has to place it.
    close_ = new AboutCloseButton(this);
    connect(close_, &QAbstractButton::clicked, this, [this] {
        // Runs a copy, because the callback may delete this view and dismiss_ with it while it is
        // still running.
        const std::function<void()> run = dismiss_;
        if (run) run();
    });
    auto* escape = EscapeShortcut::make(this, Qt::WindowShortcut);
    // Goes through click(), so a disabled button would hold back Escape as well.
    connect(escape, &QShortcut::activated, close_, &QAbstractButton::click);
}

QRect AboutView::iconRect() const {
    // Leaves out the slot's 2 spare pixels at the bottom, so the picture stays square.
    return QRect(iconSlot_->geometry().topLeft(), QSize(kIconSide, kIconSide));
}

void AboutView::paintEvent(QPaintEvent* event) {
    // The card's surface comes first, or it would cover the icon.
    CardSurface::paintEvent(event);
    if (icon_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect box = iconRect();
    // Painted before the icon, from a box 8 pixels smaller on each side, so the icon covers the
    // shadow's middle.
    ShadowPainter::paint(painter, QRectF(box).adjusted(8, 8, -8, -8), 18,
                         Shadow::of(tokens::cardShadow, KitEnvironment::of(this)));
    // Asks for pixels to match the screen: at a ratio of 2, twice as many per side, drawn into the
    // same box.
    painter.drawPixmap(box, icon_.pixmap(box.size(), devicePixelRatioF()));
}

void AboutView::resizeEvent(QResizeEvent* event) {
    CardSurface::resizeEvent(event);
    close_->move(kCloseInset, kCloseInset);
    // Keeps the button above the column's widgets, so they neither hide it nor take its clicks.
    close_->raise();
}

}  // namespace vantry

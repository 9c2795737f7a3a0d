/*
 * Lays out two version texts and the arrow between them, in one row or, where that does not fit,
 * over two. placed() is the single source of the geometry: the size hint and heightForWidth
 * measure its result, and arrange() applies it to the children, so the height asked for matches
 * what is drawn. It depends only on the width, the texts, their fonts and the arrow's side.
 * arrange() runs on each resize and when the environment changes.
 */
#include "ui/views/VersionBump.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolImage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

// The arrow between the versions, at the caption size in the muted ink.
class Arrow : public QWidget {
public:
    Arrow() {
        const int side = static_cast<int>(pixelSize(TextStyle::caption));
        setFixedSize(side, side);
        setObjectName("arrow");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolImage::paint(painter, QRectF(rect()), "arrow.right",
                           toQColor(KitEnvironment::of(this).color(tokens::inkMuted)));
    }
};

FontSpec versionFont(FontWeight weight) {
    return {pixelSize(TextStyle::subheadline), weight, FontDesign::monospaced};
}

}  // namespace

VersionBump::VersionBump(const QString& current, const QString& latest, QWidget* parent)
    : QWidget(parent),
      current_(new KitText(current, versionFont(FontWeight::regular), tokens::inkMuted, this)),
      arrow_(new Arrow),
      latest_(new KitText(latest, versionFont(FontWeight::semibold), tokens::amberText2, this)) {
    // The arrow is created without a parent; from here on this widget owns it, as it does the two
    // texts.
    arrow_->setParent(this);
    current_->setObjectName("current");
    latest_->setObjectName("latest");
    for (KitText* version : {current_, latest_}) version->setWraps(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QString VersionBump::current() const { return current_->text(); }

QString VersionBump::latest() const { return latest_->text(); }

namespace {

// Rounded up, because a width short by a fraction of a pixel could make the text wrap.
int naturalWidth(const KitText* text) {
    return static_cast<int>(std::ceil(QFontMetricsF(text->drawnFont()).horizontalAdvance(text->shownText())));
}

}  // namespace

// Takes one row when both texts, the arrow and two spacings fit. With widths 40 and 50 and an
// arrow of 11 that needs 40 + 11 + 50 + 8 = 109: at 109 the arrow starts at 44 and the new version
// at 59, while at 108 the new version moves below.
VersionBump::Placement VersionBump::placed(int width) const {
    const int side = arrow_->width();
    const int current = naturalWidth(current_);
    const int latest = naturalWidth(latest_);
    Placement placement;
    if (current + side + latest + 2 * kSpacing <= width) {
        // One row, each part centred on the line.
        const int line = std::max({current_->heightForWidth(current), latest_->heightForWidth(latest), side});
        placement.current = QRect(0, (line - current_->heightForWidth(current)) / 2, current,
                                  current_->heightForWidth(current));
        placement.arrow = QRect(current + kSpacing, (line - side) / 2, side, side);
        // QRect::right() is the last pixel inside, hence the 1 added before the spacing.
        placement.latest = QRect(placement.arrow.right() + 1 + kSpacing, (line - latest_->heightForWidth(latest)) / 2,
                                 latest, latest_->heightForWidth(latest));
        return placement;
    }
    // The installed version and the arrow, then the new version below.
    const int currentWidth = std::max(1, std::min(current, width - side - kSpacing));
    // The width was held to at least 1, so a very narrow bump still asks the text for the height
    // of a real width.
    const int currentHeight = current_->heightForWidth(currentWidth);
    placement.current = QRect(0, 0, currentWidth, currentHeight);
    // Centred on the text only up to twice the arrow's side, so it stays near the first line when
    // the version wraps: with a side of 11, a height of 14 puts it at 1 and a height of 40 at 5. A
    // text lower than the arrow gives 0.
    placement.arrow = QRect(currentWidth + kSpacing, std::max(0, (std::min(currentHeight, side * 2) - side) / 2), side, side);
    // The arrow may reach lower than the text, so the second line clears both.
    const int top = std::max(currentHeight, placement.arrow.bottom() + 1);
    const int latestWidth = std::max(1, std::min(latest, width));
    placement.latest = QRect(0, top, latestWidth, latest_->heightForWidth(latestWidth));
    return placement;
}

QSize VersionBump::sizeHint() const {
    // An unlimited width forces the one-row placement; its right edge is then the exact width at
    // which the row still fits.
    const Placement placement = placed(QWIDGETSIZE_MAX);
    return {placement.latest.right() + 1, heightForWidth(placement.latest.right() + 1)};
}

QSize VersionBump::minimumSizeHint() const {
    // As narrow as a few characters beside the arrow.
    const int characters = static_cast<int>(std::ceil(QFontMetricsF(latest_->drawnFont()).horizontalAdvance(QStringLiteral("0000"))));
    return {characters + kSpacing + arrow_->width(), arrow_->height()};
}

int VersionBump::heightForWidth(int width) const {
    const Placement placement = placed(width);
    return std::max({placement.current.bottom(), placement.arrow.bottom(), placement.latest.bottom()}) + 1;
}

bool VersionBump::event(QEvent* event) {
    // A new text size changes every width.
    if (event->type() == KitEnvironment::changeEventType()) {
        // Both calls are needed: the layout must ask for the sizes again, and if it keeps the same
        // size no resize event would move the children.
        updateGeometry();
        arrange();
    }
    return QWidget::event(event);
}

void VersionBump::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void VersionBump::arrange() {
    const Placement placement = placed(width());
    current_->setGeometry(placement.current);
    arrow_->setGeometry(placement.arrow);
    latest_->setGeometry(placement.latest);
}

}  // namespace vantry

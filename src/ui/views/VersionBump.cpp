#include "ui/views/VersionBump.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolImage.h"

#include <QHBoxLayout>
#include <QPainter>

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
      current_(new KitText(current, versionFont(FontWeight::regular), tokens::inkMuted)),
      latest_(new KitText(latest, versionFont(FontWeight::semibold), tokens::amberText2)) {
    current_->setObjectName("current");
    latest_->setObjectName("latest");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(current_, 0, Qt::AlignVCenter);
    row->addWidget(new Arrow, 0, Qt::AlignVCenter);
    row->addWidget(latest_, 0, Qt::AlignVCenter);
}

QString VersionBump::current() const { return current_->text(); }

QString VersionBump::latest() const { return latest_->text(); }

}  // namespace vantry

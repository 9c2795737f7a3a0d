/*
 * Shows a section's title in the middle of the page with the section's symbol painted above it;
 * the layout only reserves the symbol's space, and paintEvent() fills it.
 */
#include "app/views/SectionPlaceholderPage.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolImage.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

SectionPlaceholderPage::SectionPlaceholderPage(DesktopSection section, QWidget* parent)
    : QWidget(parent), section_(section) {
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    // Room for the symbol plus a gap of 12, the same gap paintEvent() subtracts; change both
    // together.
    column->addSpacing(kSymbolSide + 12);
    auto* name = new KitText(title(), styleFont(TextStyle::title2, FontWeight::semibold), tokens::inkMuted);
    name->setAlignment(Qt::AlignHCenter);
    column->addWidget(name, 0, Qt::AlignHCenter);
    column->addStretch(1);
    setAccessibleName(title());
}

QString SectionPlaceholderPage::title() const {
    const std::string_view name = vantry::title(section_);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// Places the symbol from the name's laid-out position, so it follows on resize: with the name's
// top at 200, the symbol's bottom edge is at 188.
void SectionPlaceholderPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    auto* name = findChild<KitText*>();
    const qreal bottom = name ? name->geometry().top() - 12 : height() / 2.0;
    const QRectF box((width() - kSymbolSide) / 2.0, bottom - kSymbolSide, kSymbolSide, kSymbolSide);
    SymbolImage::paint(painter, box, symbol(section_), qcolor(tokens::inkMuted.at(0.7), KitEnvironment::of(this)));
}

}  // namespace vantry

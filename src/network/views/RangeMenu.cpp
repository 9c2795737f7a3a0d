/*
 * Shows the current range on a capsule button and lets the user replace it from a popup menu. The
 * selected range lives in the binding and not in the button. A triggered menu action calls pick,
 * which writes the binding, and refresh then reads it back into the label.
 */
#include "network/views/RangeMenu.h"

#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

namespace vantry {

RangeMenu::RangeMenu(std::vector<NetRange> ranges, Binding<NetRange> range, QWidget* parent)
    : VantryButton(VantryButtonStyle{999, true, true, 0}, parent), ranges_(std::move(ranges)),
      range_(std::move(range)), menu_(new QMenu(this)) {
    auto* face = new QWidget;
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(3);
    label_ = new KitText({}, styleFont(TextStyle::callout, FontWeight::semibold), tokens::inkBody);
    row->addWidget(label_);
    row->addWidget(new SymbolGlyph("chevron.down", pixelSize(TextStyle::caption), tokens::inkBody));
    setContent(face);
    setWashUnderLabel(true);
    // Each action captures its own copy of the option, so it keeps writing the range it is titled
    // with.
    for (NetRange option : ranges_) {
        QAction* action = menu_->addAction(QString::fromUtf8(label(option).data(), static_cast<qsizetype>(label(option).size())));
        connect(action, &QAction::triggered, this, [this, option] { pick(option); });
    }
    connect(this, &QAbstractButton::clicked, this, [this] { menu_->popup(mapToGlobal(QPoint(0, height()))); });
    // The label was built empty, so this gives it its first text.
    refresh();
}

void RangeMenu::refresh() {
    label_->setText(QString::fromUtf8(label(range_.value()).data(), static_cast<qsizetype>(label(range_.value()).size())));
    // The button's own text follows the label, so code that asks the button for text() gets the
    // range shown. The new label may be wider or narrower, hence updateGeometry, which makes the
    // layout ask for the size again.
    setText(label_->text());
    updateGeometry();
}

QString RangeMenu::shownLabel() const { return label_->text(); }

// refresh must come after the write, because it takes the label from the binding and not from the
// argument.
void RangeMenu::pick(NetRange range) {
    range_.write(range);
    refresh();
}

void RangeMenu::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ContinuousShape::capsule(QRectF(rect())),
                     toQColor(KitEnvironment::of(this).color(tokens::surfaceFill)));
    // Qt allows one active painter per widget, so this one ends before the base class paints. The
    // capsule is drawn first and lies under whatever the base adds.
    painter.end();
    VantryButton::paintEvent(event);
}

}  // namespace vantry

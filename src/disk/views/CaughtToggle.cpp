/*
 * Draws a text link with a chevron beside it, and eases the chevron round when the owner opens or
 * closes it. setOpen is the one way in: it swaps the wording, starts the turn and asks for a new
 * size. The motion scope then reports its values, and each one repaints the button at the current
 * angle. A click does not flip the state here; the owner has to call setOpen.
 */
#include "disk/views/CaughtToggle.h"

#include "base/services/BackgroundLane.h"
#include "disk/ScanAttribute.h"
#include "disk/ScanComparator.h"
#include "disk/ScanValue.h"
#include "disk/services/DiskServicing.h"
#include "files/DiskFormat.h"
#include "ui/AnimationSpec.h"
#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/DefaultActionShortcut.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/OutlineButton.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/RowActionButton.h"
#include "ui/views/SymbolImage.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <algorithm>
#include <numbers>
#include <set>

namespace vantry {

CaughtToggle::CaughtToggle(QWidget* parent)
    : QAbstractButton(parent), turn_(new MotionScope(kSpring, 0, this)) {
    setCursor(Qt::PointingHandCursor);
    setText(tr("Show them"));
    setAccessibleName(tr("Show the files this scan finds"));
    connect(turn_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
}

void CaughtToggle::setOpen(bool open) {
    // Setting the state it already has neither restarts the spring nor lays out again.
    if (open == open_) return;
    open_ = open;
    setText(open ? tr("Hide them") : tr("Show them"));
    setAccessibleName(open ? tr("Hide the files this scan finds") : tr("Show the files this scan finds"));
    turn_->change(open ? 1 : 0, KitEnvironment::of(this).reduceMotion);
    // The two wordings differ in width, so the layout has to ask for sizeHint again; a repaint
    // alone would keep the old width.
    updateGeometry();
    update();
}

double CaughtToggle::turn() const { return turn_->value(); }

QFont CaughtToggle::labelFont() const {
    return KitText::fontFor(FontSpec{13, FontWeight::semibold}, KitEnvironment::of(this));
}

// Text, a gap of 4, then 12 for a chevron drawn 10 wide. With text 62 wide the hint is 78 and the
// chevron spans 66 to 76, which leaves 2 for its corners as it turns.
QSize CaughtToggle::sizeHint() const {
    const QFontMetrics metrics(labelFont());
    return {metrics.horizontalAdvance(text()) + 4 + 12, metrics.height()};
}

void CaughtToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment environment = KitEnvironment::of(this);
    QColor ink = qcolor(tokens::accentText, environment);
    if (isDown()) ink.setAlphaF(ink.alphaF() * 0.6);
    painter.setFont(labelFont());
    painter.setPen(ink);
    const int textWidth = QFontMetrics(labelFont()).horizontalAdvance(text());
    painter.drawText(QRect(0, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    const QRectF chevron(textWidth + 4, (height() - 10) / 2.0, 10, 10);
    // Moving the origin to the chevron's centre and back makes it turn in place; otherwise it
    // would swing about the widget's corner. A turn of 0.5 is 45 degrees, and 1 points it down.
    painter.translate(chevron.center());
    painter.rotate(90 * turn());
    painter.translate(-chevron.center());
    SymbolImage::paint(painter, chevron, "chevron.right", ink);
}

}  // namespace vantry

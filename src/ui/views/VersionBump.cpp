#include "ui/views/VersionBump.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/SymbolImage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace vantry {

namespace {

QLabel* versionLabel(const QString& text, const char* name) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void tint(QWidget* widget, const QColor& color) {
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, color);
    widget->setPalette(colours);
}

}  // namespace

VersionBump::VersionBump(const QString& current, const QString& latest, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* arrow = new QLabel;
    arrow->setObjectName("arrow");
    row->addWidget(versionLabel(current, "current"), 0, Qt::AlignVCenter);
    row->addWidget(arrow, 0, Qt::AlignVCenter);
    row->addWidget(versionLabel(latest, "latest"), 0, Qt::AlignVCenter);
    applyLook();
}

QString VersionBump::current() const { return findChild<QLabel*>("current")->text(); }

QString VersionBump::latest() const { return findChild<QLabel*>("latest")->text(); }

bool VersionBump::event(QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType()) applyLook();
    return QWidget::event(event);
}

void VersionBump::applyLook() {
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QColor muted = toQColor(environment.color(tokens::inkMuted));
    auto* current = findChild<QLabel*>("current");
    auto* latest = findChild<QLabel*>("latest");
    current->setFont(kitFont(FontSpec{pixelSize(TextStyle::subheadline), FontWeight::regular, FontDesign::monospaced}));
    latest->setFont(kitFont(FontSpec{pixelSize(TextStyle::subheadline), FontWeight::semibold, FontDesign::monospaced}));
    tint(current, muted);
    tint(latest, toQColor(environment.color(tokens::amberText2)));
    const int arrowSize = static_cast<int>(pixelSize(TextStyle::caption));
    findChild<QLabel*>("arrow")->setPixmap(SymbolImage::pixmap("arrow.right", arrowSize, muted, devicePixelRatioF()));
}

}  // namespace vantry

#include "apps/views/AppCells.h"
#include "base/ByteUnits.h"

#include "apps/AppBrowse.h"
#include "apps/views/AppIconImage.h"
#include "apps/views/AppsPageParts.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CollectionTile.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MiniChip.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/Spinner.h"
#include "ui/views/SystemArtwork.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/TextFit.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace vantry {

using namespace AppsPageParts;

namespace AppCellText {

QString footprint(const InstalledApp& app) {
    // A package's other entry: its size is on the entry that states it, and
    // a figure here would read as nothing ("0 MB").
    if (app.sizeCountedWith) return QStringLiteral("counted with ") + QString::fromStdString(*app.sizeCountedWith);
    return QString::fromStdString(formatSizeGB(static_cast<double>(totalFootprint(app)) / kBytesPerGB));
}

QString byline(const InstalledApp& app) {
    return QString::fromStdString(app.developer.empty() ? app.version : app.developer);
}

QString busy(const std::string& verb) {
    // A sentence of its own ("Waiting for apt-get to …") ends in its ellipsis already.
    const QString words = QString::fromStdString(verb);
    return words.endsWith(QChar(0x2026)) ? words : words + QStringLiteral("\u2026");
}

}  // namespace AppCellText

namespace {

MiniChip* makeBrokenChip() {
    return new MiniChip(QObject::tr("broken"), std::nullopt, tokens::amberText2, tokens::amber.at(0.12));
}

MiniChip* makeHomebrewChip(bool withHelp) {
    auto* chip = new MiniChip(QObject::tr("homebrew"), std::nullopt, tokens::inkMuted, tokens::surfaceFill);
    if (withHelp) chip->setToolTip(QObject::tr(AppCellText::kHomebrewHelp));
    return chip;
}

}  // namespace

SelectionMark::SelectionMark(bool isSelected, QWidget* parent) : QWidget(parent), selected_(isSelected) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A symbol at its own size: a row taller than it never draws it as an oval.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName({});
}

std::string SelectionMark::symbol() const { return selected_ ? "checkmark.circle.fill" : "circle"; }

void SelectionMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QColor ink = qcolor(selected_ ? Color(tokens::brand2) : Color(tokens::inkMuted), environment);
    const QRectF circle = QRectF(rect()).adjusted(2, 2, -2, -2);
    if (selected_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(circle);
        QPen check(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(check);
        painter.setBrush(Qt::NoBrush);
        const QPointF c = circle.center();
        const double r = circle.width() / 2;
        painter.drawPolyline(QPolygonF{c + QPointF(-0.42 * r, 0.02 * r), c + QPointF(-0.1 * r, 0.34 * r),
                                       c + QPointF(0.45 * r, -0.3 * r)});
    } else {
        painter.setPen(QPen(ink, 1.4));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle.adjusted(0.7, 0.7, -0.7, -0.7));
    }
}

SelectionBadge::SelectionBadge(bool isSelected, QWidget* parent) : QWidget(parent), selected_(isSelected) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SelectionBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment environment = KitEnvironment::of(this);
    const QRectF outer(2, 1, 20, 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 31));
    painter.drawEllipse(outer.translated(0, 1).adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.setBrush(qcolor(tokens::surfaceCard, environment));
    painter.drawEllipse(outer);
    const QRectF inner = outer.adjusted(2, 2, -2, -2);
    if (selected_) {
        painter.setBrush(qcolor(tokens::brand2, environment));
        painter.drawEllipse(inner);
        painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = inner.center();
        painter.drawPolyline(QPolygonF{c + QPointF(-3.6, 0.2), c + QPointF(-1, 2.8), c + QPointF(3.8, -2.4)});
    } else {
        painter.setBrush(qcolor(tokens::surfaceFill, environment));
        painter.setPen(QPen(qcolor(tokens::hairline, environment), 1));
        painter.drawEllipse(inner.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

AppListRow::AppListRow(const InstalledApp& app, bool isSelecting, bool isSelected,
                       std::optional<std::string> busyVerb, QWidget* parent)
    : QWidget(parent) {
    auto* line = row(this, 12, {0, 4, 0, 4});
    if (isSelecting) {
        mark_ = new SelectionMark(isSelected);
        line->addWidget(mark_);
    }
    line->addWidget(new AppIconImage(app.bundlePath, 40));

    auto* texts = new QWidget;
    auto* stack = column(texts, 2);
    auto* top = new QWidget;
    auto* names = row(top, 8);
    auto* name = new KitText(QString::fromStdString(app.name), styleFont(TextStyle::body, FontWeight::semibold),
                             tokens::inkLabel);
    // One line at most: a name longer than the row ends in an ellipsis, its chips still beside it.
    name->setCut(TextCut::tail);
    names->addWidget(name);
    if (app.isBroken) names->addWidget(broken_ = makeBrokenChip());
    if (app.caskToken) names->addWidget(homebrew_ = makeHomebrewChip(true));
    if (!app.isNotSelf()) {
        lock_ = new SymbolGlyph("lock.fill", 10, tokens::inkMuted);
        lock_->setToolTip(QObject::tr(AppCellText::kLockHelp));
        names->addWidget(lock_);
    }
    names->addStretch();
    stack->addWidget(top);
    byline_ = new KitText(AppCellText::byline(app), styleFont(TextStyle::subheadline), tokens::inkMuted);
    byline_->setCut(TextCut::tail);
    stack->addWidget(byline_);
    line->addWidget(texts, 1);
    line->addSpacing(8);

    if (busyVerb) {
        auto* busy = new QWidget;
        auto* busyRow = row(busy, 6);
        busyRow->addWidget(new Spinner(Spinner::Size::mini));
        busy_ = new KitText(AppCellText::busy(*busyVerb), styleFont(TextStyle::subheadline, FontWeight::semibold),
                            tokens::inkMuted);
        busyRow->addWidget(busy_);
        line->addWidget(busy);
    } else {
        auto* figures = new QWidget;
        auto* stackRight = column(figures, 2);
        size_ = new KitText(AppCellText::footprint(app),
                            styleFont(TextStyle::body, FontWeight::semibold).monospacedDigits(), tokens::inkLabel);
        size_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        used_ = new KitText(QString::fromStdString(relativeAgeText(app.lastUsed)), styleFont(TextStyle::subheadline),
                            tokens::inkMuted);
        used_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        stackRight->addWidget(size_, 0, Qt::AlignRight);
        stackRight->addWidget(used_, 0, Qt::AlignRight);
        line->addWidget(figures);
    }
    label_ = QString::fromStdString(app.name) + QStringLiteral(", ") + AppCellText::byline(app) + QStringLiteral(", ") +
             AppCellText::footprint(app);
    selectedForAccess_ = isSelecting && isSelected;
}

QAccessible::State AppListRow::accessibleState(QAccessible::State state) const {
    state.selected = selectedForAccess_;
    state.selectable = true;
    return state;
}

namespace AppGridCell {

namespace {

constexpr int kFooterSpacing = 4;

// The footer's first line: the busy verb, else the footprint in figures of equal width.
QString footerText(const InstalledApp& app, const std::optional<std::string>& busyVerb) {
    return busyVerb ? AppCellText::busy(*busyVerb) : AppCellText::footprint(app);
}

FontSpec footerFont(const std::optional<std::string>& busyVerb) {
    return busyVerb ? styleFont(TextStyle::caption) : styleFont(TextStyle::caption).monospacedDigits();
}

// One chip at most: "broken" before "homebrew".
MiniChip* footerChip(const InstalledApp& app) {
    if (app.isBroken) return makeBrokenChip();
    if (app.caskToken) return makeHomebrewChip(false);
    return nullptr;
}

}  // namespace

int height(const InstalledApp& app, const std::optional<std::string>& busyVerb, int width,
           const ViewEnvironment& environment) {
    const QFont font = KitText::fontFor(footerFont(busyVerb), environment);
    int footer = static_cast<int>(
        std::ceil(TextFit::wrappedHeight(footerText(app, busyVerb), font, CollectionTile::footerWidth(width))));
    if (const std::unique_ptr<MiniChip> chip(footerChip(app)); chip)
        footer += kFooterSpacing + chip->sizeHint().height();
    return CollectionTile::heightWith(footer, environment);
}

CollectionTile* make(const InstalledApp& app, bool isSelecting, bool isSelected, std::optional<std::string> busyVerb) {
    auto* footer = new QWidget;
    auto* stack = column(footer, kFooterSpacing);
    auto* first = new KitText(footerText(app, busyVerb), footerFont(busyVerb), tokens::inkMuted);
    // No line limit: a footprint another entry holds ("counted with UXTerm") wraps under itself.
    first->setWraps(true);
    first->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    stack->addWidget(first);
    if (MiniChip* chip = footerChip(app)) stack->addWidget(chip, 0, Qt::AlignHCenter);
    const QString name = QString::fromStdString(app.name);
    auto* tile = new CollectionTile(SystemArtwork::iconForFile(app.bundlePath), name, isSelected, !isSelecting,
                                    name + QStringLiteral(" \u00B7 ") + AppCellText::footprint(app),
                                    isSelecting ? new SelectionBadge(isSelected) : nullptr, footer);
    tile->setAccessibleName(name + QStringLiteral(", ") + AppCellText::footprint(app));
    return tile;
}

}  // namespace AppGridCell

}  // namespace vantry

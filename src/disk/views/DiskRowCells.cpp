#include "disk/views/DiskRowCells.h"

#include "disk/DiskFileRowText.h"
#include "platform/ApplicationLookup.h"
#include "platform/DesktopApplications.h"
#include "ui/DesignTokens.h"
#include "ui/services/IconCaches.h"
#include "ui/views/FileTypeIcon.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/SystemArtwork.h"
#include "ui/views/TextFit.h"
#include "ui/views/RevealOffer.h"
#include "ui/views/WindowPlacement.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyleOptionViewItem>

#include <cmath>

namespace vantry {

namespace {

constexpr int kPopoverWidth = 280;
constexpr int kPopoverInset = 12;

}  // namespace

QIcon DiskRowCells::artwork(const DiskFileRow::Artwork& artwork) {
    switch (artwork.kind()) {
        case DiskFileRow::Artwork::Kind::fileNamed: return FileTypeIcon::image(artwork.payload(), false);
        case DiskFileRow::Artwork::Kind::cacheOwner: {
            // Only an app installed under that id gives its icon; else the folder.
            const auto location = cachedApplicationURL(artwork.payload(), [](std::string_view id) {
                static const DesktopApplications applications(DesktopApplications::Folders::current());
                return applicationURL(id, applications);
            });
            if (!location) return FileTypeIcon::image({}, true);
            return SystemArtwork::iconForFile(*location);
        }
        case DiskFileRow::Artwork::Kind::folder: return FileTypeIcon::image({}, true);
    }
    return FileTypeIcon::image({}, true);
}

void DiskRowCells::paintArtwork(QPainter& painter, const QRect& box, const DiskFileRow::Artwork& artwork,
                                const QStyleOptionViewItem& option, const ViewEnvironment& environment) {
    SymbolImage::paintIcon(painter, box, DiskRowCells::artwork(artwork), ink(tokens::inkBody, option, environment));
}

QColor DiskRowCells::ink(const Color& base, const QStyleOptionViewItem& option,
                         const ViewEnvironment& environment) {
    if (!option.state.testFlag(QStyle::State_Selected)) return qcolor(base, environment);
    // The ground was filled from this group (the selection of a list that
    // is not focused is drawn too), so its text colour is the one that reads.
    const QPalette::ColorGroup group = !option.state.testFlag(QStyle::State_Enabled) ? QPalette::Disabled
                                       : option.state.testFlag(QStyle::State_Active) ? QPalette::Active
                                                                                      : QPalette::Inactive;
    return option.palette.color(group, QPalette::HighlightedText);
}

void DiskRowCells::paintNameLines(QPainter& painter, const QRect& box, const std::string& name,
                                 const std::optional<std::string>& subtitle, const QFont& nameFont,
                                 const QStyleOptionViewItem& option, const ViewEnvironment& environment, int spare) {
    painter.setFont(nameFont);
    painter.setPen(ink(tokens::inkLabel, option, environment));
    const QString shownName =
        TextFit::line(QString::fromStdString(name), nameFont, box.width(), TextCut::middle, option.widget, spare);
    if (!subtitle) {
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, shownName);
        return;
    }
    const QFont subFont = kitFont(FontSpec{11, FontWeight::regular, FontDesign::monospaced});
    const int nameHeight = QFontMetrics(nameFont).height();
    const int subHeight = QFontMetrics(subFont).height();
    const int top = box.center().y() - (nameHeight + 1 + subHeight) / 2;
    painter.drawText(QRect(box.left(), top, box.width(), nameHeight), Qt::AlignLeft | Qt::AlignVCenter, shownName);
    painter.setFont(subFont);
    painter.setPen(ink(tokens::inkBody, option, environment));
    painter.drawText(QRect(box.left(), top + nameHeight + 1, box.width(), subHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     TextFit::line(QString::fromStdString(*subtitle), subFont, box.width(), TextCut::head, option.widget));
}

Color DiskRowCells::reasonColor(bool needsYou) { return needsYou ? Color(tokens::amberText2) : Color(tokens::inkMuted); }

QRect DiskRowCells::paintReason(QPainter& painter, const QRect& box, const std::string& reason, bool hasExplanation,
                                const QColor& ink, const QWidget* where, int spare) {
    const QFont font = kitFont(FontSpec{12});
    painter.setFont(font);
    painter.setPen(ink);
    const int reserve = hasExplanation ? kWhySize + 5 : 0;
    const QFontMetrics metrics(font);
    const QString text = TextFit::line(QString::fromStdString(reason), QFontMetricsF(metrics),
                                       std::max(0, box.width() - reserve), TextCut::tail, where, spare);
    painter.drawText(box.adjusted(0, 0, -reserve, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    if (!hasExplanation) return {};
    const int x = box.left() + metrics.horizontalAdvance(text) + 5;
    const QRect why(x, box.center().y() - kWhySize / 2, kWhySize, kWhySize);
    SymbolImage::paint(painter, why, "questionmark.circle", ink);
    return why;
}

int DiskRowCells::reasonWidth(std::string_view reason, bool hasExplanation) {
    const QFontMetricsF metrics(kitFont(FontSpec{12}));
    const qreal text = metrics.horizontalAdvance(QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size())));
    return static_cast<int>(std::ceil(text)) + (hasExplanation ? kWhySize + 5 : 0);
}

DiskReasonPopover::DiskReasonPopover(const std::string& reason, const std::string& explanation, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QString::fromStdString(reason));
    setAccessibleDescription(QString::fromStdString(explanation));
    setProperty("reason", QString::fromStdString(reason));
    setProperty("explanation", QString::fromStdString(explanation));
    const QFontMetrics title(kitFont(FontSpec{13, FontWeight::semibold}));
    const QFontMetrics body(kitFont(FontSpec{12}));
    const int textWidth = kPopoverWidth - 2 * kPopoverInset;
    const QRect bodyBox = body.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap,
                                            QString::fromStdString(explanation));
    setFixedSize(kPopoverWidth, kPopoverInset * 2 + title.height() + 8 + bodyBox.height() + 8);
}

DiskReasonPopover* DiskReasonPopover::open(QWidget* owner, const QRect& anchor, const std::string& reason,
                                           const std::string& explanation) {
    auto* popover = new DiskReasonPopover(reason, explanation, owner);
    const QPoint top = owner->mapToGlobal(QPoint(anchor.center().x(), anchor.top()));
    QPoint at(top.x() - popover->width() / 2, top.y() - popover->height() - 2);
    if (const QScreen* screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.y() < room.top()) at.setY(owner->mapToGlobal(anchor.bottomLeft()).y() + 2);
        at = WindowPlacement::inside({popover->size(), at, {}, popover->size()}, room).topLeft();
    }
    popover->move(at);
    popover->show();
    return popover;
}

void DiskReasonPopover::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -8.5), 10, 10);
    const QPointF tip(width() / 2.0, height() - 0.5);
    QPainterPath arrow;
    arrow.moveTo(tip.x() - 8, height() - 8.5);
    arrow.lineTo(tip);
    arrow.lineTo(tip.x() + 8, height() - 8.5);
    arrow.closeSubpath();
    shape = shape.united(arrow);
    painter.fillPath(shape, qcolor(tokens::surfaceRaised, environment));
    painter.setPen(QPen(qcolor(tokens::hairline, environment), 1));
    painter.drawPath(shape);
    const QFont titleFont = kitFont(FontSpec{13, FontWeight::semibold});
    const QRect inner = rect().adjusted(kPopoverInset, kPopoverInset, -kPopoverInset, -kPopoverInset - 8);
    painter.setFont(titleFont);
    painter.setPen(qcolor(tokens::inkLabel, environment));
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop, property("reason").toString());
    painter.setFont(kitFont(FontSpec{12}));
    painter.setPen(qcolor(tokens::inkBody, environment));
    painter.drawText(inner.adjusted(0, QFontMetrics(titleFont).height() + 8, 0, 0), Qt::AlignLeft | Qt::TextWordWrap,
                     property("explanation").toString());
}

void fillDiskRowMenu(QMenu& menu, const std::set<std::string>& items,
                     const std::function<const DiskFileRow*(const std::string&)>& rowFor,
                     const DiskFileListActions& actions,
                     const std::function<void(const std::set<std::string>&)>& preview) {
    if (items.empty()) return;
    menu.addAction(QString::fromStdString(DiskFileRowText::quickLookTitle(items.size())),
                   [preview, items] { if (preview) preview(items); });
    if (actions.reveal && items.size() == 1) {
        const std::string path = *items.begin();
        addRevealAction(menu, [reveal = actions.reveal, path] { reveal(path); });
    }
    if (actions.ask && items.size() == 1) {
        if (const DiskFileRow* row = rowFor ? rowFor(*items.begin()) : nullptr) {
            menu.addAction(QObject::tr("Ask Vantry About This"), [ask = actions.ask, found = *row] { ask(found); });
        }
    }
    if (actions.keep) {
        menu.addSeparator();
        menu.addAction(QString::fromStdString(DiskFileRowText::keepTitle(items.size())),
                       [keep = actions.keep, items] { keep(items); });
    }
}

}  // namespace vantry

/*
 * Draws a miniature settings window from a depiction, with fixed widths and a height that follows
 * the content. The blurb is measured first, because its wrapped height sets where the list starts;
 * listTop carries that into both sizeHint and listRowRect. The sidebar is placed the other way,
 * its entries counted up from the widget's bottom edge. paintEvent layers window, sidebar,
 * toolbar, blurb and rows on one painter, using the same geometry methods, so a changed measure
 * has to be changed in sizeHint and in the drawing alike.
 */
#include "ui/views/SettingsPaneIllustration.h"

#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/TextFit.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace vantry {

namespace {

constexpr double kPadding = 11;
constexpr double kEntryHeight = 22;
constexpr double kEntryGap = 3;
// The 22-pixel toolbar and the 10 pixels between it and the blurb.
constexpr double kToolbarHeight = 22 + 10;
constexpr double kRowHeight = 32;
constexpr double kBlurbSide = 12;
// 470 less 132 leaves 338 for the pane.
constexpr double kPaneWidth = SettingsPaneIllustration::kWidth - SettingsPaneIllustration::kSidebarWidth;

QFont fontOf(double size, FontWeight weight, const ViewEnvironment& environment) {
    return KitText::fontFor(FontSpec{size, weight}, environment);
}

// The height of the explanation wrapped at the pane's width.
double wrappedHeight(const QString& text, const QFont& font, double width) {
    // Repeats the wrapping that drawText does later, only to add up line heights. Font and width
    // must match those used for drawing, or the text and the space kept for it drift apart.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // Setting the width is what breaks the line: its height is known only afterwards, and the
        // next createLine starts where this one ended.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return std::ceil(height);
}

void drawSwitch(QPainter& painter, const QPointF& topLeft, bool on, const ViewEnvironment& environment) {
    const QRectF track(topLeft, QSizeF(34, 20));
    const QPainterPath capsule = ContinuousShape::roundedRect(track, 10);
    painter.fillPath(capsule, on ? toQColor(environment.color(tokens::brand2))
                                 : toQColor(environment.color(tokens::inkMuted.at(0.25))));
    // The knob keeps 2 pixels from the track on its near side, top and bottom. With the track at x
    // 100 it spans 116 to 132 when on, 102 to 118 when off.
    const QRectF knob(on ? track.right() - 18 : track.left() + 2, track.top() + 2, 16, 16);
    // This pen stays set on the caller's painter, so the caller has to set its own again before it
    // draws text.
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(environment.color(tokens::black.at(0.18))));
    // A soft shadow: the knob's circle, half a pixel larger all round and half a pixel lower,
    // painted before the knob covers its middle.
    painter.drawEllipse(knob.translated(0, 0.5).adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.setBrush(toQColor(environment.color(tokens::white)));
    painter.drawEllipse(knob);
    painter.strokePath(ContinuousShape::insetRoundedRect(track, 10, 1),
                       QPen(toQColor(environment.color(tokens::inkLabel.at(0.07))), 1));
}

}  // namespace

SettingsPaneIllustration::SettingsPaneIllustration(SettingsPaneDepiction pane, QWidget* parent)
    : QWidget(parent), pane_(std::move(pane)) {
    AccessibleControl::installFactory();
    // A negative count would take height away from the list in sizeHint.
    pane_.rows = std::max(0, pane_.rows);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString SettingsPaneIllustration::accessibleLabel() const {
    // An index outside the sidebar gives an empty entry name instead of reading beyond the vector;
    // paintEvent then highlights no entry.
    const bool inside = pane_.selected >= 0 && pane_.selected < static_cast<int>(pane_.sidebar.size());
    const QString entry = inside ? QString::fromStdString(pane_.sidebar[static_cast<std::size_t>(pane_.selected)]) : QString();
    // Both names go into a single arg call, so a "%2" inside the entry's name is not taken for a
    // placeholder.
    return tr("Settings, %1, %2. Vantry is one row in the list, with a switch beside it.")
        .arg(entry, QString::fromStdString(pane_.title));
}

// The text is laid out anew on each call, since the font depends on the environment. The width is
// 338 less 12 on both sides, 314.
double SettingsPaneIllustration::blurbHeight() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    return wrappedHeight(QString::fromStdString(pane_.blurb), fontOf(11, FontWeight::regular, environment),
                         kPaneWidth - 2 * kBlurbSide);
}

// A blurb 42 high puts the list at 11 + 32 + 42 + 9 = 94.
double SettingsPaneIllustration::listTop() const { return kPadding + kToolbarHeight + blurbHeight() + 9; }

// The taller column decides the height. Three entries need 67 + 3 + 66 + 6 = 142 in the sidebar;
// three rows under a 42-pixel blurb need 94 + 96 + 2 = 192, so the hint is 470 by 192. Without
// entries their whole term is dropped, as the gap count would otherwise be -1.
QSize SettingsPaneIllustration::sizeHint() const {
    const double entries = static_cast<double>(pane_.sidebar.size());
    const double sidebar = 2 * kPadding + 13 + 3 + 20 + 3 + 6 + (entries > 0 ? 3 + entries * kEntryHeight +
                                                                                    (entries - 1) * kEntryGap
                                                                              : 0);
    const double list = pane_.rows * kRowHeight + separatorCount();
    const double pane = listTop() + list;
    return {static_cast<int>(kWidth), static_cast<int>(std::ceil(std::max(sidebar, pane)))};
}

QRectF SettingsPaneIllustration::sidebarEntryRect(int index) const {
    const int count = static_cast<int>(pane_.sidebar.size());
    // The flexible space above the entries takes what the pane leaves over.
    const double bottom = height() - kPadding;
    // At a height of 192 with three entries the bottom is 181: entry 0 starts at 109 and entry 2
    // at 159, ending exactly at 181.
    const double top = bottom - (count - index) * kEntryHeight - (count - 1 - index) * kEntryGap;
    return {8, top, kSidebarWidth - 16, kEntryHeight};
}

QRectF SettingsPaneIllustration::listRowRect(int index) const {
    // Rows step by 33, the extra pixel being the separator's: with the list at 94, row 1 starts at
    // 127.
    return {kSidebarWidth, listTop() + index * (kRowHeight + 1), kPaneWidth, kRowHeight};
}

void SettingsPaneIllustration::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF window(0, 0, kWidth, height());
    const QColor label = toQColor(environment.color(tokens::inkLabel));
    painter.fillPath(ContinuousShape::roundedRect(window, 12), toQColor(environment.color(tokens::surfaceCard)));

    // Sidebar.
    const QRectF sidebar(0, 0, kSidebarWidth, height());
    painter.fillPath(ContinuousShape::roundedRect(sidebar, 11), toQColor(environment.color(tokens::surfaceWell)));
    painter.setPen(Qt::NoPen);
    const std::array<ColorToken, 3> lights{tokens::red, tokens::amber, tokens::greenSolid};
    for (int light = 0; light < 3; ++light) {
        painter.setBrush(toQColor(environment.color(lights[static_cast<std::size_t>(light)])));
        painter.drawEllipse(QRectF(8 + light * 14, kPadding, 9, 9));
    }
    painter.fillPath(ContinuousShape::roundedRect(QRectF(8, kPadding + 13 + 3, kSidebarWidth - 16, 20), 5),
                     toQColor(environment.color(tokens::surfaceCard)));
    const QFont entryFont = fontOf(11, FontWeight::regular, environment);
    for (int index = 0; index < static_cast<int>(pane_.sidebar.size()); ++index) {
        const bool highlighted = index == pane_.selected;
        const QRectF entry = sidebarEntryRect(index);
        if (highlighted) painter.fillPath(ContinuousShape::roundedRect(entry, 6), toQColor(environment.color(tokens::inkLabel.at(0.08))));
        const QRectF icon(entry.left() + 8, entry.center().y() - 7, 14, 14);
        painter.fillPath(ContinuousShape::roundedRect(icon, 3),
                         toQColor(environment.color(tokens::inkMuted.at(highlighted ? 0.55 : 0.35))));
        // The entry runs from 8 to 124 and its icon from 16 to 30, so the name gets 37 to 116, 79
        // pixels.
        const QRectF text(icon.right() + 7, entry.top(), entry.right() - 8 - icon.right() - 7, entry.height());
        const QString name = QString::fromStdString(pane_.sidebar[static_cast<std::size_t>(index)]);
        // Fitting comes before cutting, so that the cut is measured in the font the name is drawn
        // with.
        const QFont fitted = KitText::fitted(entryFont, name, text.width(), 0.8);
        painter.setFont(fitted);
        painter.setPen(highlighted ? label : toQColor(environment.color(tokens::inkBody)));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         TextFit::line(name, fitted, text.width(), TextCut::tail, this));
    }

    // Toolbar: back and forward, then the title.
    const double left = kSidebarWidth + 12;
    // The chevrons sit at 7 and 17 in a capsule 32 wide, 2 apart and 7 from either end.
    const QRectF pair(left, kPadding, 2 * 7 + 8 + 2 + 8, 22);
    painter.fillPath(ContinuousShape::roundedRect(pair, 11), toQColor(environment.color(tokens::inkLabel.at(0.03))));
    painter.strokePath(ContinuousShape::insetRoundedRect(pair, 11, 1), QPen(toQColor(environment.color(tokens::inkLabel.at(0.06))), 1));
    const QColor muted = toQColor(environment.color(tokens::inkMuted));
    SymbolImage::paint(painter, QRectF(pair.left() + 7, pair.center().y() - 4, 8, 8), "chevron.left", muted);
    SymbolImage::paint(painter, QRectF(pair.left() + 17, pair.center().y() - 4, 8, 8), "chevron.right", muted);
    painter.setFont(fontOf(13, FontWeight::semibold, environment));
    painter.setPen(label);
    painter.drawText(QRectF(pair.right() + 9, kPadding, kWidth - pair.right() - 9 - 12, 22),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(pane_.title));

    // The explanation, wrapped.
    painter.setFont(fontOf(11, FontWeight::regular, environment));
    painter.setPen(toQColor(environment.color(tokens::inkBody)));
    painter.drawText(QRectF(kSidebarWidth + kBlurbSide, kPadding + kToolbarHeight, kPaneWidth - 2 * kBlurbSide,
                            blurbHeight()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(pane_.blurb));

    // The list of apps.
    const QIcon appIcon = QGuiApplication::windowIcon();
    for (int index = 0; index < pane_.rows; ++index) {
        const QRectF row = listRowRect(index);
        // The line fills the pixel left between two rows, so the first row has none. It starts 30
        // in, level with the icon's right edge.
        if (index > 0) {
            painter.fillRect(QRectF(row.left() + 30, row.top() - 1, row.width() - 30, 1),
                             toQColor(environment.color(tokens::hairline)));
        }
        // A vantryRow outside the list matches no index, and every row is then a placeholder.
        const bool ours = index == pane_.vantryRow;
        const QRectF icon(row.left() + 10, row.top() + 6, 20, 20);
        // Without a window icon the app's own row keeps its name and its switch, and takes the
        // grey block as its icon.
        if (ours && !appIcon.isNull()) {
            appIcon.paint(&painter, icon.toRect());
        } else {
            painter.fillPath(ContinuousShape::roundedRect(icon, 5), toQColor(environment.color(tokens::inkMuted.at(0.3))));
        }
        if (ours) {
            painter.setFont(fontOf(12, FontWeight::semibold, environment));
            painter.setPen(label);
            painter.drawText(QRectF(icon.right() + 10, row.top(), 120, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("Vantry"));
        } else {
            painter.fillPath(ContinuousShape::roundedRect(QRectF(icon.right() + 10, row.center().y() - 4, 72, 8), 3),
                             toQColor(environment.color(tokens::inkMuted.at(0.28))));
        }
        // The switch is 34 by 20, ending 12 from the row's right edge and centred on its height.
        drawSwitch(painter, QPointF(row.right() - 12 - 34, row.center().y() - 10), ours, environment);
    }

    // Drawn last, so that the sidebar's fill and the separators, which reach the window's edge, do
    // not cover the rim.
    painter.strokePath(ContinuousShape::insetRoundedRect(window, 12, 1), QPen(toQColor(environment.color(tokens::hairline)), 1));
}

}  // namespace vantry

/*
 * Builds the System Data page from a SystemDataBreakdown: a headline band with a two-part bar, a
 * card of item rows, a snapshots section and a toolbar button. The view keeps no figures of its
 * own; rebuild() reads them from DiskScanState and makes the content anew when the phase, results
 * or settings change. Clicks go the other way, through a function that looks up DiskServicing at
 * the moment of the click; an empty function or a null result makes the click do nothing.
 */
#include "disk/views/DiskSystemDataView.h"
#include "disk/views/DiskBytesText.h"
#include "ui/views/GraphicsEffects.h"

#include "base/CountWording.h"
#include "disk/SystemDataItem.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskHomeTiles.h"
#include "files/DiskFormat.h"
#include "ui/DesignTokens.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/OutlineButton.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/SymbolGlyph.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <array>

namespace vantry {

namespace {

// The snapshots the system keeps of this disk (btrfs, LVM, snapper,
// Timeshift), counted by the helper; their size is not known, so they are
// never offered. The card is not dimmed while the disk is re-read.
QVBoxLayout* snapshotsSection(int count) {
    auto* section = new QVBoxLayout;
    section->setSpacing(8);
    section->addWidget(new KitText(QObject::tr("Local snapshots"), FontSpec{13, FontWeight::semibold}, tokens::inkLabel));
    auto* card = new CardSurface(18);
    card->setObjectName("snapshots");
    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto* glyph = new SymbolGlyph("clock.arrow.circlepath", 15, tokens::inkBody);
    glyph->setFixedWidth(22);
    row->addWidget(glyph, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const std::string title = formatCountMessage(
        "{count, plural, one {The system is holding # snapshot of this disk} other {The system is holding # snapshots "
        "of this disk}}",
        count);
    texts->addWidget(new KitText(QString::fromStdString(title), FontSpec{13}, tokens::inkLabel));
    auto* detail = new KitText(QString::fromStdString(explanation(SystemDataItem::localSnapshots) +
                                                      " The system doesn't report how much space they take, so Vantry "
                                                      "doesn't offer them."),
                               FontSpec{12}, tokens::inkMuted);
    detail->setWraps(true);
    texts->addWidget(detail);
    row->addLayout(texts, 1);
    row->addSpacing(12);
    row->addWidget(new KitText(QObject::tr("Size not reported"), FontSpec{12}, tokens::inkMuted), 0, Qt::AlignTop);
    card->contentLayout()->addLayout(row);
    section->addWidget(card);
    return section;
}

std::int64_t totalOf(const SystemDataBreakdown& breakdown) {
    std::int64_t total = 0;
    for (const auto& entry : breakdown.entries) total += entry.bytes;
    return total;
}

// Chooses between the Review button and plain words in a row. The band and the toolbar take their
// figures from reclaimableBytes() instead, so an item made removable here has to be counted there
// as well.
bool removable(SystemDataItem item) { return item == SystemDataItem::quietCaches || item == SystemDataItem::mailBodies; }

std::string_view symbolOf(SystemDataItem item) {
    // Without a default case, a compiler that warns about unhandled enumerators points here when
    // an item is added. The return after the switch serves a value that matches no case.
    switch (item) {
        case SystemDataItem::localSnapshots: return "clock.arrow.circlepath";
        case SystemDataItem::quietCaches:
        case SystemDataItem::liveCaches: return "arrow.triangle.2.circlepath";
        case SystemDataItem::mailBodies: return "doc.text";
        case SystemDataItem::sleepImage: return "moon";
        case SystemDataItem::logs: return "doc.text";
        case SystemDataItem::swap: return "memorychip";
    }
    return "doc";
}

struct QuietChoice {
    int days;
    const char* label;
};
// Feeds both the menu and the button's label, so a length added here gets its entry and its
// wording together.
constexpr std::array<QuietChoice, 4> kQuietChoices{{{30, "1 month"}, {90, "3 months"}, {180, "6 months"}, {365, "1 year"}}};

// The value need not be one of the choices: 90 matches the table and gives "3 months", while 45
// matches none and comes out as "45 days".
QString quietLabel(int days) {
    for (const auto& choice : kQuietChoices)
        if (choice.days == days) return QObject::tr(choice.label);
    return QString::fromStdString(
        formatCountMessage(QObject::tr("{count, plural, one {# day} other {# days}}").toStdString(), days));
}

// A swatch and a figure with its caption, read as one.
QWidget* systemLegendItem(const Color& color, std::int64_t bytes, const QString& caption) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* swatch = new CardSurface(2, color);
    swatch->setFixedSize(10, 10);
    row->addWidget(swatch, 0, Qt::AlignVCenter);
    row->addWidget(new KitText(bytesText(bytes), FontSpec{13, FontWeight::semibold}.monospacedDigits(), tokens::inkLabel));
    row->addWidget(new KitText(caption, FontSpec{12}, tokens::inkMuted));
    holder->setAccessibleName(bytesText(bytes) + QStringLiteral(" ") + caption);
    return holder;
}

// The band's two-part bar.
class SplitBar : public QWidget {
public:
    SplitBar(std::int64_t removable, std::int64_t total) : removable_(removable), total_(total) {
        setFixedHeight(10);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ViewEnvironment env = KitEnvironment::of(this);
        const auto [first, second] = DiskSystemDataBand::barWidths(removable_, total_, width());
        QPainterPath a;
        a.addRoundedRect(QRectF(0, 0, first, height()), 2, 2);
        painter.fillPath(a, qcolor(tokens::brand2, env));
        QPainterPath b;
        // The gap of 2 applies when a first part is drawn; without one the second part starts at
        // the left edge.
        b.addRoundedRect(QRectF(first > 0 ? first + 2 : 0, 0, second, height()), 2, 2);
        painter.fillPath(b, qcolor(tokens::inkSecondary, env));
    }

private:
    std::int64_t removable_;
    std::int64_t total_;
};

}  // namespace

// Each part gives up 1 to make room for the gap of 2. With removable 25, total 100 and width 402
// the parts are 0.25 * 402 - 1 = 99.5 and 0.75 * 402 - 1 = 300.5, and 99.5 + 2 + 300.5 is 402
// again. A share narrower than 1 vanishes: 2 of 1000 across 400 gives 0.8 - 1, clamped to 0.
std::pair<double, double> DiskSystemDataBand::barWidths(std::int64_t removable, std::int64_t total, double width) {
    // A total below 1 gives 0 for both shares, which avoids a division by zero and leaves the bar
    // blank. The cast comes before the division, as integer division would lose the fraction.
    auto fraction = [total](std::int64_t part) { return total >= 1 ? static_cast<double>(part) / total : 0.0; };
    return {std::max(fraction(removable) * width - 1, 0.0), std::max(fraction(total - removable) * width - 1, 0.0)};
}

DiskSystemDataBand::DiskSystemDataBand(const SystemDataBreakdown& breakdown, QWidget* parent) : QWidget(parent) {
    const std::int64_t total = totalOf(breakdown);
    // Has to be a part of total, because the "not included" figure and the bar's second share are
    // total - canGo and would otherwise fall below zero.
    const std::int64_t canGo = breakdown.reclaimableBytes();
    auto* column = CardSurface::filling(this, 18, 12);
    column->setSpacing(12);
    const auto [number, unit] = splitByteCount(total);
    auto* headline = new QWidget;
    auto* row = new QHBoxLayout(headline);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new KitText(QString::fromStdString(number), FontSpec{40, FontWeight::bold}.monospacedDigits(),
                               tokens::inkLabel),
                   0, Qt::AlignBottom);
    auto* unitText = new KitText(QString::fromStdString(unit), FontSpec{19}, tokens::inkMuted);
    unitText->setContentsMargins(0, 0, 0, 6);
    row->addWidget(unitText, 0, Qt::AlignBottom);
    row->addStretch(1);
    // The figure is split over two texts of different size, so the headline carries it whole as
    // one spoken name.
    headline->setAccessibleName(bytesText(total) + tr(" of system data"));
    headline->setObjectName("systemDataHeadline");
    column->addWidget(headline);
    column->addWidget(new SplitBar(canGo, total));
    auto* legend = new QHBoxLayout;
    legend->setSpacing(20);
    legend->addWidget(systemLegendItem(tokens::brand2, canGo, tr("can be removed")));
    legend->addWidget(systemLegendItem(tokens::inkSecondary, total - canGo, tr("not included")));
    legend->addStretch(1);
    column->addLayout(legend);
}

QString systemDataTreatment(SystemDataItem item) {
    if (removable(item)) return {};
    return isRequiredByMacOS(item) ? QObject::tr("Required by the system") : QObject::tr("Not included");
}

// onReview goes into the button of a removable item and is dropped uncalled for the others, so a
// caller can pass one with any row.
QWidget* diskSystemDataRow(const SystemDataEntry& entry, std::function<void()> onReview) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto* symbol = new SymbolGlyph(std::string(symbolOf(entry.item)), 15, tokens::inkBody);
    symbol->setBoxWidth(22);
    row->addWidget(symbol, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new KitText(QString::fromStdString(title(entry.item)), FontSpec{13, FontWeight::semibold},
                                 tokens::inkLabel));
    auto* detail = new KitText(QString::fromStdString(explanation(entry.item)), FontSpec{12}, tokens::inkMuted);
    detail->setWraps(true);
    texts->addWidget(detail);
    row->addLayout(texts, 1);
    row->addSpacing(12);
    auto* size = new KitText(bytesText(entry.bytes), FontSpec{13, FontWeight::regular, FontDesign::monospaced},
                             tokens::inkLabel);
    size->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The size and the right column have fixed widths and the texts take the stretch, so sizes and
    // buttons line up from row to row.
    size->setFixedWidth(82);
    row->addWidget(size, 0, Qt::AlignTop);
    QWidget* right = nullptr;
    if (removable(entry.item)) {
        auto* review = new OutlineButton(QObject::tr("Review"), tokens::inkLabel, std::move(onReview));
        review->setObjectName("reviewItem");
        right = review;
    } else {
        auto* text = new KitText(systemDataTreatment(entry.item), FontSpec{12}, tokens::inkMuted);
        text->setAlignment(Qt::AlignRight | Qt::AlignTop);
        right = text;
    }
    auto* column = new QWidget;
    column->setFixedWidth(128);
    auto* columnLayout = new QHBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->addStretch(1);
    columnLayout->addWidget(right);
    row->addWidget(column, 0, Qt::AlignTop);
    holder->setObjectName(QString::fromStdString(std::string(rawValue(entry.item))));
    return holder;
}

// scan is kept as a reference and has to outlive the view. service is a function rather than a
// pointer, so the view can exist before a DiskServicing does.
DiskSystemDataView::DiskSystemDataView(DiskScanState& scan, std::function<DiskServicing*()> service, QWidget* parent)
    : QWidget(parent), scan_(scan), service_(std::move(service)) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(24, 16, 24, 16);
    // The list has one deduced element type, so the three signals must share a signature; one with
    // other parameters needs its own connect().
    for (auto signal : {&DiskScanState::phaseChanged, &DiskScanState::resultsChanged, &DiskScanState::settingsChanged})
        connect(&scan_, signal, this, &DiskSystemDataView::rebuild);
    rebuild();
}

QString DiskSystemDataView::subtitle(const DiskScanState& scan) {
    return scan.phase().kind == DiskScanState::Phase::Kind::scanning
               ? tr("Re-reading the disk \u2014 these figures are the last walk's.")
               : tr("Working files, logs, and the files the system needs to run.");
}

// Returns a factory for the button, with the phase and size as they are at this call. A host has
// to call it again after chromeChanged, or it would keep an outdated button.
PageChromeSlots DiskSystemDataView::toolbar() {
    const bool rereading = scan_.phase().kind == DiskScanState::Phase::Kind::scanning;
    const std::int64_t canGo = scan_.systemData().reclaimableBytes();
    // The lambdas below capture this copy and not the view, so their buttons don't depend on the
    // view being alive.
    auto service = service_;
    PageChromeSlots bar;
    if (rereading) {
        bar.actions = [service]() -> QWidget* {
            auto* stop = new OutlineButton(tr("Stop"), tokens::inkLabel, [service] {
                if (DiskServicing* disk = service ? service() : nullptr) disk->stopScan();
            });
            stop->setToolTip(tr("Stop re-reading the disk and keep what has been measured"));
            stop->setObjectName("stopRereading");
            return stop;
        };
    } else if (canGo >= 1) {
        // At 0 removable bytes this branch is skipped and the slot stays unset, so the bar gets no
        // button.
        bar.actions = [service, canGo]() -> QWidget* {
            auto* review = new PrimaryPillButton(tr("Review ") + bytesText(canGo), PrimaryPillStyle::Size::bar,
                                                 tokens::brand2, tokens::white, std::nullopt, false, [service] {
                                                     if (DiskServicing* disk = service ? service() : nullptr)
                                                         disk->reviewSystemData(std::nullopt);
                                                 });
            review->setObjectName("reviewSystemData");
            return review;
        };
    }
    return bar;
}

QMenu* DiskSystemDataView::makeQuietDaysMenu() {
    // Owned by the view and not by content_, so a rebuild while the menu is open doesn't delete it
    // with the old page. Unless the caller arranges its deletion, it stays until the view goes.
    auto* menu = new QMenu(this);
    for (const auto& choice : kQuietChoices) {
        QAction* item = menu->addAction(quietLabel(choice.days));
        item->setCheckable(true);
        item->setChecked(choice.days == scan_.cacheQuietDays());
        const int days = choice.days;
        connect(item, &QAction::triggered, this, [this, days] {
            // Picking the current value again ends here, which spares a needless new walk. The
            // comparison uses the setting at the time of the click, not the one the menu was made
            // with.
            if (days == scan_.cacheQuietDays()) return;
            if (DiskServicing* disk = service_ ? service_() : nullptr) disk->setCacheQuietDays(days);
        });
    }
    return menu;
}

// Replaces the whole content rather than updating widgets in place, so pointers into the old
// content must not be kept across a call.
void DiskSystemDataView::rebuild() {
    // A handler can call subtitle() and toolbar() at once, since both read the scan state and not
    // content_. The constructor's call comes before outside code can connect, so a host has to
    // fetch both once by itself.
    emit chromeChanged();
    ChildSwap::retire(content_);
    content_ = new QWidget;
    content_->setMaximumWidth(1180);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The cast relies on the constructor having set a QHBoxLayout before its first rebuild(). In a
    // window wider than the maximum the content stays centred.
    static_cast<QHBoxLayout*>(layout())->addWidget(content_, 0, Qt::AlignTop | Qt::AlignHCenter);
    const SystemDataBreakdown& breakdown = scan_.systemData();
    // The empty state needs both to be absent. With no entries but 2 snapshots the full page is
    // built, with a band of 0 bytes and the snapshots section.
    if (breakdown.entries.empty() && breakdown.localSnapshotCount == 0) {
        column->addSpacing(48);
        column->addWidget(new SymbolGlyph("internaldrive", 32, tokens::inkMuted), 0, Qt::AlignHCenter);
        auto* heading = new KitText(tr("System Data hasn't been measured yet"), FontSpec{17, FontWeight::semibold},
                                    tokens::inkLabel);
        heading->setAlignment(Qt::AlignHCenter);
        column->addWidget(heading);
        auto* detail = new KitText(tr("Scan the disk and this fills in."), FontSpec{13}, tokens::inkMuted);
        detail->setAlignment(Qt::AlignHCenter);
        column->addWidget(detail);
        column->addStretch(1);
        return;
    }
    const bool rereading = scan_.phase().kind == DiskScanState::Phase::Kind::scanning;
    auto* band = new DiskSystemDataBand(breakdown);
    if (rereading) {
        auto* dim = new QGraphicsOpacityEffect(band);
        dim->setOpacity(0.5);
        GraphicsEffects::attach(band, dim);
    }
    column->addWidget(band);

    auto* items = new QVBoxLayout;
    items->setSpacing(8);
    items->addWidget(new KitText(tr("Items in System Data"), FontSpec{13, FontWeight::semibold}, tokens::inkLabel));
    auto* picker = new QHBoxLayout;
    picker->setSpacing(8);
    picker->addWidget(new KitText(tr("Count working files as removable when their app hasn't been opened for"),
                                  FontSpec{12}, tokens::inkBody));
    QPointer<DiskSystemDataView> self(this);
    auto* choose = new DiskTextButton(quietLabel(scan_.cacheQuietDays()) + QStringLiteral(" \u25be"),
                                      FontSpec{12, FontWeight::semibold}, tokens::brand2, {});
    choose->setObjectName("quietDays");
    // Connected after construction because the lambda needs the finished button to place the menu
    // under it.
    connect(choose, &QAbstractButton::clicked, this, [self, choose] {
        if (!self) return;
        QMenu* menu = self->makeQuietDaysMenu();
        // popup() returns at once, so the menu has to delete itself on closing; otherwise each
        // click would leave one more menu on the view.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(choose->mapToGlobal(QPoint(0, choose->height())));
    });
    picker->addWidget(choose);
    picker->addStretch(1);
    items->addLayout(picker);
    auto* note = new KitText(tr("Changing this re-reads the disk \u2014 which of these are quiet is decided as it walks."),
                             FontSpec{11}, tokens::inkMuted);
    note->setWraps(true);
    items->addWidget(note);
    QList<QWidget*> rows;
    for (const SystemDataEntry& entry : breakdown.entries) {
        // The click comes after this loop has ended, so the lambda holds copies of the item and
        // the service and no reference to the entry.
        const SystemDataItem item = entry.item;
        auto service = service_;
        rows << diskSystemDataRow(entry, [service, item] {
            if (DiskServicing* disk = service ? service() : nullptr) disk->reviewSystemData(item);
        });
    }
    CardSurface* card = dividedCard(rows);
    if (rereading) {
        // A graphics effect serves one widget at a time, so the card can't share the band's.
        auto* dim = new QGraphicsOpacityEffect(card);
        dim->setOpacity(0.5);
        GraphicsEffects::attach(card, dim);
    }
    items->addWidget(card);
    column->addLayout(items);
    if (breakdown.localSnapshotCount >= 1) column->addLayout(snapshotsSection(breakdown.localSnapshotCount));
    auto* footnote = new KitText(tr("Vantry itemises what it can read. Space the system uses elsewhere is counted "
                                    "against the rest of the disk, not here."),
                                 FontSpec{11}, tokens::inkMuted);
    footnote->setWraps(true);
    column->addWidget(footnote);
    column->addStretch(1);
}

}  // namespace vantry

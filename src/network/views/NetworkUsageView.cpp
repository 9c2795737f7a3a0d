#include "network/views/NetworkUsageView.h"

#include "apps/views/AppIconImage.h"
#include "network/NetworkHistoryStore.h"
#include "network/services/NetworkTabState.h"
#include "network/views/DownUpBar.h"
#include "network/views/RangeMenu.h"
#include "network/views/TotalGauge.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/Hairline.h"
#include "ui/views/IconTile.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SectionLabel.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/WrappedText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace {

QString bytes(double value) { return QString::fromStdString(formatBytesDecimal(value)); }

// A 1-pixel rule down the full height of its row, with 12 pixels either side.
class VerticalRule : public QWidget {
public:
    VerticalRule() {
        setFixedWidth(25);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(12, 0, 1, height()), toQColor(KitEnvironment::of(this).color(tokens::hairline)));
    }
};

// A figure under its direction arrow, read as one element.
QWidget* figure(const char* symbol, ColorToken tint, const QString& text, const QString& spoken) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new SymbolGlyph(symbol, pixelSize(TextStyle::subheadline), tint));
    column->addWidget(new KitText(text, styleFont(TextStyle::headline).monospacedDigits(), tokens::inkLabel));
    box->setAccessibleName(spoken);
    box->setAccessibleDescription(text);
    return box;
}

}  // namespace

NetworkUsageView::NetworkUsageView(NetworkTabState& network, QWidget* parent)
    : QWidget(parent), network_(network), clock_([] { return std::chrono::system_clock::now(); }) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    card_ = new CardSurface(30);
    outer->addWidget(card_);
    auto* column = card_->contentLayout();
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new SectionLabel(tr("USAGE BREAKDOWN")));
    header->addStretch(1);
    menu_ = new RangeMenu({NetRange::hour, NetRange::day, NetRange::week, NetRange::month},
                          Binding<NetRange>{[this] { return range_; }, [this](NetRange range) { setRange(range); }});
    header->addWidget(menu_);
    column->addLayout(header);
    connect(&network_, &NetworkTabState::historyChanged, this, &NetworkUsageView::rebuild);
    rebuild();
}

void NetworkUsageView::setRange(NetRange range) {
    if (range == range_) return;
    range_ = range;
    menu_->refresh();
    rebuild();
}

void NetworkUsageView::setClock(std::function<Date()> clock) {
    clock_ = std::move(clock);
    rebuild();
}

void NetworkUsageView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    rebuild();
}

void NetworkUsageView::rebuild() {
    const auto& history = network_.history();
    const std::vector<AppUsageTotal> totals = history ? history->appTotals(range_, clock_()) : std::vector<AppUsageTotal>{};
    double down = 0;
    double up = 0;
    double local = 0;
    for (const auto& total : totals) {
        down += total.downBytes;
        up += total.upBytes;
        local += total.localDownBytes + total.localUpBytes;
    }
    local = std::min(local, down + up);
    const double scale = totals.empty() ? 1.0 : std::max(totals.front().downBytes + totals.front().upBytes, 1.0);
    shown_ = {};

    auto* column = card_->contentLayout();
    ChildSwap::retire(content_);
    content_ = new QWidget;
    auto* body = new QVBoxLayout(content_);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(16);
    column->addWidget(content_);

    auto* breakdown = new QHBoxLayout;
    breakdown->setSpacing(0);
    auto* apps = new QVBoxLayout;
    apps->setSpacing(8);
    apps->addWidget(new KitText(tr("Apps"), styleFont(TextStyle::subheadline, FontWeight::semibold), tokens::inkMuted));
    if (totals.empty()) {
        apps->addWidget(new KitText(tr("No usage recorded yet."), styleFont(TextStyle::subheadline), tokens::inkMuted));
        shown_.emptyMessage = true;
    }
    for (std::size_t i = 0; i < std::min(totals.size(), kListed); ++i) {
        const AppUsageTotal& total = totals[i];
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        if (total.bundlePath) {
            row->addWidget(new AppIconImage(*total.bundlePath, 22));
        } else {
            row->addWidget(new IconTile("terminal", tokens::inkBody, tokens::surfaceTile, 22));
        }
        auto* detail = new QVBoxLayout;
        detail->setSpacing(3);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        const QString name = QString::fromStdString(total.name);
        line->addWidget(new KitText(name, styleFont(TextStyle::subheadline, FontWeight::medium), tokens::inkLabel), 1);
        line->addSpacing(4);
        const QString sum = bytes(total.downBytes + total.upBytes);
        line->addWidget(
            new KitText(sum, styleFont(TextStyle::subheadline, FontWeight::semibold).monospacedDigits(), tokens::inkBody));
        detail->addLayout(line);
        auto* bar = new DownUpBar(total.downBytes, total.upBytes, scale, name,
                                  tr("Down %1, up %2").arg(bytes(total.downBytes), bytes(total.upBytes)));
        detail->addWidget(bar);
        row->addLayout(detail, 1);
        apps->addLayout(row);
        shown_.appNames.push_back(name);
        shown_.appTotals.push_back(sum);
        shown_.barFills.push_back(bar->filledWidth(1));
    }
    apps->addStretch(1);
    breakdown->addLayout(apps, 1);

    const std::vector<std::pair<QString, const char*>> placeholders{
        {tr("Hosts"), "globe"}, {tr("Traffic Type"), "arrow.left.arrow.right"}, {tr("Countries"), "flag"}};
    for (const auto& [title, symbol] : placeholders) {
        breakdown->addWidget(new VerticalRule);
        auto* placeholder = new QVBoxLayout;
        placeholder->setSpacing(8);
        placeholder->addWidget(new KitText(title, styleFont(TextStyle::subheadline, FontWeight::semibold), tokens::inkMuted));
        auto* note = new QVBoxLayout;
        note->setContentsMargins(0, 16, 0, 0);
        note->setSpacing(8);
        note->addWidget(new SymbolGlyph(symbol, pixelSize(TextStyle::title3), tokens::inkMuted), 0, Qt::AlignHCenter);
        KitText* message = wrappedText(tr("Vantry does not measure this yet."), styleFont(TextStyle::caption),
                                       tokens::inkMuted);
        message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        note->addWidget(message);
        placeholder->addLayout(note);
        placeholder->addStretch(1);
        breakdown->addLayout(placeholder, 1);
        ++shown_.placeholders;
    }
    body->addLayout(breakdown);
    body->addWidget(new Hairline(tokens::hairline));

    auto* totalsRow = new QHBoxLayout;
    totalsRow->setSpacing(16);
    shown_.down = bytes(down);
    shown_.up = bytes(up);
    shown_.total = bytes(down + up);
    totalsRow->addWidget(figure("arrow.down", tokens::greenChipInk, shown_.down, tr("Downloaded")));
    gauge_ = new TotalGauge(down, up);
    totalsRow->addWidget(gauge_);
    totalsRow->addWidget(figure("arrow.up", tokens::red, shown_.up, tr("Uploaded")));
    totalsRow->addStretch(1);
    // Traffic between this computer's own ends never crossed the network:
    // it is named apart, and the network's figure is the rest.
    shown_.network = bytes(down + up - local);
    shown_.local = local > 0 ? bytes(local) : QString();
    auto summed = [&totalsRow](const QString& caption, const QString& figure) {
        auto* column = new QVBoxLayout;
        column->setSpacing(3);
        column->addWidget(new KitText(caption, styleFont(TextStyle::caption), tokens::inkMuted), 0, Qt::AlignRight);
        column->addWidget(
            new KitText(figure, styleFont(TextStyle::body, FontWeight::bold).monospacedDigits(), tokens::inkLabel), 0,
            Qt::AlignRight);
        totalsRow->addLayout(column);
    };
    if (local > 0) summed(tr("This computer"), shown_.local);
    summed(tr("Internet (WAN)"), shown_.network);
    body->addLayout(totalsRow);
}

}  // namespace vantry

#include "network/views/DesktopNetworkView.h"

#include "model/services/AppServices.h"
#include "network/services/NetworkServicing.h"
#include "network/services/NetworkTabState.h"
#include "network/views/LiveDot.h"
#include "network/views/NetworkProtectTable.h"
#include "network/views/NetworkUsageView.h"
#include "network/views/TrafficMonitorView.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PageChrome.h"
#include "ui/views/RescanButton.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/WrappedText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

namespace {

// The rounded well the section stands on.
class Well : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ViewEnvironment environment = KitEnvironment::of(this);
        const QRectF box(rect());
        painter.fillPath(ContinuousShape::roundedRect(box, DesktopNetworkView::kWellRadius),
                         toQColor(environment.color(tokens::surfaceWell)));
        painter.fillPath(ContinuousShape::insetRoundedRect(box, DesktopNetworkView::kWellRadius, 1),
                         toQColor(environment.color(tokens::hairline)));
    }
};

// "Watching, not blocking": what the Connections section is and is not.
QWidget* noteCard() {
    auto* card = new CardSurface(30);
    auto* plate = card->contentLayout();
    plate->setContentsMargins(12, 12, 12, 12);
    auto* row = new QHBoxLayout;
    plate->addLayout(row);
    row->setSpacing(8);
    row->addWidget(new SymbolGlyph("eye", pixelSize(TextStyle::headline), tokens::brand2), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(3);
    const QString title = DesktopNetworkView::tr("Watching, not blocking");
    // Blocking needs a system permission only on the system the sentence was
    // written for; here it stays unsaid (decision 19).
    const QString body = DesktopNetworkView::tr(
        "Vantry can show you every connection your apps make. It cannot allow or block any of them, and nothing in "
        "this list has been checked against a rule.");
    lines->addWidget(new KitText(title, styleFont(TextStyle::headline), tokens::inkLabel));
    lines->addWidget(wrappedText(body, styleFont(TextStyle::callout), tokens::inkMuted));
    row->addLayout(lines, 1);
    row->addSpacing(8);
    card->setAccessibleName(title);
    card->setAccessibleDescription(body);
    return card;
}

QWidget* scrolledColumn(std::initializer_list<QWidget*> items) {
    auto* scroll = new ClearScrollArea;
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    for (QWidget* item : items) column->addWidget(item);
    column->addStretch(1);
    scroll->replaceContent(inner);
    inner->setAutoFillBackground(false);  // the well shows through
    return scroll;
}

}  // namespace

std::string_view rawValue(NetworkSection section) {
    switch (section) {
        case NetworkSection::traffic: return "Traffic Monitor";
        case NetworkSection::connections: return "Connections";
        case NetworkSection::bandwidth: return "Bandwidth";
    }
    return "Traffic Monitor";
}

std::optional<NetworkSection> networkSectionFromRaw(std::string_view raw) {
    for (NetworkSection section : kAllNetworkSections)
        if (rawValue(section) == raw) return section;
    return std::nullopt;
}

DesktopNetworkView::DesktopNetworkView(NetworkTabState& network, ProcessState& process, VitalsState& vitals,
                                       QWidget* parent)
    : QWidget(parent), network_(network), process_(process), vitals_(vitals) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 12, 24, 16);
    well_ = new Well;
    wellLayout_ = new QVBoxLayout(well_);
    wellLayout_->setContentsMargins(0, 0, 0, 0);
    page->addWidget(well_, 1);

    connect(&network, &NetworkTabState::socketsChanged, this, &DesktopNetworkView::socketsChanged);
    connect(&network, &NetworkTabState::usageChanged, this,
            [this] { PageChrome::of(this)->setSubtitle(subtitle()); });
    connect(&network.traffic(), &FactReadingSignals::changed, this,
            [this] { PageChrome::of(this)->setSubtitle(subtitle()); });
    busyGrace_.setSingleShot(true);
    busyGrace_.setInterval(kQuietRefreshGraceMs);
    connect(&busyGrace_, &QTimer::timeout, this, [this] {
        if (rescan_) rescan_->setScanning(network_.scanning());
    });
    connect(&network, &NetworkTabState::scanChanged, this, &DesktopNetworkView::scanChanged);
    groups_ = SocketGroups::of(network.sockets());
    applyChrome();
    showSection();
}

std::string DesktopNetworkView::subtitle() const {
    return networkSubtitle(network_.usage(), groups_, network_.traffic().isCollecting());
}

void DesktopNetworkView::socketsChanged() {
    SocketGroups groups = SocketGroups::of(network_.sockets());
    if (groups == groups_) return;
    groups_ = std::move(groups);
    PageChrome::of(this)->setSubtitle(subtitle());
}

void DesktopNetworkView::scanChanged() {
    if (!rescan_) return;
    if (!network_.scanning()) {
        busyGrace_.stop();
        askedRescan_ = false;
        rescan_->setScanning(false);
    } else if (askedRescan_) {
        busyGrace_.stop();
        askedRescan_ = false;
        rescan_->setScanning(true);
    } else if (!rescan_->isScanning() && !busyGrace_.isActive()) {
        busyGrace_.start();
    }
}

void DesktopNetworkView::applyChrome() {
    PageChromeSlots toolbar;
    toolbar.subtabs = [this]() -> QWidget* {
        std::vector<SegmentBar<NetworkSection>::Item> items;
        for (NetworkSection section : kAllNetworkSections) items.push_back({tr(rawValue(section).data()), section});
        switch_ = new SegmentBar<NetworkSection>(
            tr("Network area"), std::move(items),
            Binding<NetworkSection>{[this] { return section_; }, [this](NetworkSection section) { setSection(section); }});
        return switch_;
    };
    toolbar.actions = [this]() -> QWidget* {
        auto* group = new QWidget;
        auto* row = new QHBoxLayout(group);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        dot_ = new LiveDot;
        row->addWidget(dot_, 0, Qt::AlignVCenter);
        rescan_ = new RescanButton(network_.scanning(), tr("Rescan network"), std::nullopt, "arrow.clockwise",
                                   [this] { rescan(); });
        row->addWidget(rescan_);
        return group;
    };
    pageChrome(this, subtitle(), toolbar);
}

void DesktopNetworkView::setSection(NetworkSection section) {
    if (section == section_) return;
    section_ = section;
    if (switch_) switch_->refresh();
    showSection();
}

void DesktopNetworkView::showSection() {
    ChildSwap::retire(content_);
    switch (section_) {
        case NetworkSection::traffic: content_ = new TrafficMonitorView(network_, process_, vitals_); break;
        case NetworkSection::connections:
            content_ = scrolledColumn({noteCard(), new NetworkProtectTable(network_, 92, 58, 70)});
            break;
        case NetworkSection::bandwidth: content_ = scrolledColumn({new NetworkUsageView(network_)}); break;
    }
    wellLayout_->addWidget(content_);
}

void DesktopNetworkView::rescan() {
    AppServices* services = KitEnvironment::of(this).services;
    if (!services || !services->network) return;
    askedRescan_ = true;
    services->network->refreshSockets();
    services->network->refreshUsage();
    // Already refreshing: the refresh under way answers the person now.
    if (network_.scanning()) scanChanged();
}

}  // namespace vantry

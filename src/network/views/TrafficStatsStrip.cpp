#include "network/views/TrafficStatsStrip.h"

#include "network/TrafficTexts.h"
#include "network/services/NetworkTabState.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/ValueFormatting.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>

namespace vantry {

namespace {

class Divider : public QWidget {
public:
    Divider() { setFixedSize(1, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), toQColor(KitEnvironment::of(this).color(tokens::hairline)));
    }
};

const FontSpec kFigure = styleFont(TextStyle::callout, FontWeight::semibold).monospacedDigits();

}  // namespace

TrafficStatsStrip::TrafficStatsStrip(NetworkTabState& network, QWidget* parent)
    : QWidget(parent), network_(network) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(16);
    auto live = [&](const char* symbol, ColorToken tint, KitText*& number, KitText*& unit) {
        auto* item = new QHBoxLayout;
        item->setSpacing(4);
        item->addWidget(new SymbolGlyph(symbol, pixelSize(TextStyle::caption), tint));
        number = new KitText({}, kFigure, tokens::inkLabel);
        unit = new KitText({}, styleFont(TextStyle::caption), tokens::inkMuted);
        item->addWidget(number);
        item->addWidget(unit);
        row->addLayout(item);
    };
    auto stat = [&](KitText*& value, const QString& label) {
        auto* item = new QHBoxLayout;
        item->setSpacing(4);
        value = new KitText({}, kFigure, tokens::inkLabel);
        item->addWidget(value);
        item->addWidget(new KitText(label, styleFont(TextStyle::caption), tokens::inkMuted));
        row->addLayout(item);
    };
    live("arrow.down", tokens::greenChipInk, downNumber_, downUnit_);
    live("arrow.up", tokens::red, upNumber_, upUnit_);
    row->addWidget(new Divider);
    stat(apps_, tr("apps"));
    stat(connections_, tr("connections"));
    row->addStretch(1);
    stat(downTotal_, tr("total ↓"));
    stat(upTotal_, tr("total ↑"));

    connect(&network_, &NetworkTabState::usageChanged, this, &TrafficStatsStrip::refresh);
    connect(&network_.traffic(), &FactReadingSignals::changed, this, &TrafficStatsStrip::refresh);
    connect(&network_, &NetworkTabState::socketsChanged, this, &TrafficStatsStrip::refresh);
    refresh();
}

void TrafficStatsStrip::refresh() {
    // The strip sums the rows above it, so the two never disagree: the same
    // sockets, the same apps.
    const auto& network = network_;
    double downRate = 0;
    double upRate = 0;
    double downBytes = 0;
    double upBytes = 0;
    for (const AppBandwidth& app : network.usage()) {
        downRate += app.downBps;
        upRate += app.upBps;
        downBytes += static_cast<double>(app.totalDownBytes);
        upBytes += static_cast<double>(app.totalUpBytes);
    }
    const LiveRate down = liveRate(downRate);
    const LiveRate up = liveRate(upRate);
    downNumber_->setText(QString::fromStdString(down.number));
    downUnit_->setText(QString::fromStdString(down.unit));
    upNumber_->setText(QString::fromStdString(up.number));
    upUnit_->setText(QString::fromStdString(up.unit));
    // No app is counted before a reading measured any.
    apps_->setText(network.traffic().isCollecting() ? QStringLiteral("\u2014") : QString::number(network.usage().size()));
    const auto open = std::count_if(network.sockets().begin(), network.sockets().end(),
                                    [](const NetworkSocket& socket) { return socket.state == NetworkState::established; });
    connections_->setText(QString::number(open));
    downTotal_->setText(QString::fromStdString(formatBytesDecimal(downBytes)));
    upTotal_->setText(QString::fromStdString(formatBytesDecimal(upBytes)));
}

QString TrafficStatsStrip::downRate() const { return downNumber_->text() + QStringLiteral(" ") + downUnit_->text(); }
QString TrafficStatsStrip::upRate() const { return upNumber_->text() + QStringLiteral(" ") + upUnit_->text(); }
QString TrafficStatsStrip::appsCount() const { return apps_->text(); }
QString TrafficStatsStrip::connectionsCount() const { return connections_->text(); }
QString TrafficStatsStrip::downTotal() const { return downTotal_->text(); }
QString TrafficStatsStrip::upTotal() const { return upTotal_->text(); }

}  // namespace vantry

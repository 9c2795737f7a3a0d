#include "network/views/NetworkProtectTable.h"

#include "apps/views/AppIconImage.h"
#include "network/services/NetworkTabState.h"
#include "network/views/DownUpBar.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/GroupCard.h"
#include "ui/views/Hairline.h"
#include "ui/views/IconTile.h"
#include "ui/views/KitText.h"
#include "ui/views/SectionLabel.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/WrappedText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace vantry {

namespace {

QString compact(double rate) { return QString::fromStdString(formatCompactBytes(rate)); }

// A fixed-width cell holding one widget at the given alignment.
QWidget* cell(QWidget* content, double width, Qt::Alignment alignment) {
    auto* box = new QWidget;
    box->setFixedWidth(static_cast<int>(width));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content, 0, alignment);
    return box;
}

}  // namespace

NetworkProtectTable::NetworkProtectTable(NetworkTabState& network, double wStatus, double wRate, double wBar,
                                         QWidget* parent)
    : QWidget(parent), network_(network), wStatus_(wStatus), wRate_(wRate), wBar_(wBar) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new SectionLabel(tr("APPS WITH NETWORK ACTIVITY")));
    count_ = new KitText({}, styleFont(TextStyle::subheadline), tokens::inkMuted);
    header->addWidget(count_);
    header->addStretch(1);
    column->addLayout(header);
    // Only this user's connections when the helper refused to read every
    // user's: said in the refusal's own words, never left as a shorter list.
    refusal_ = new QWidget;
    auto* refusalRow = new QHBoxLayout(refusal_);
    refusalRow->setContentsMargins(0, 0, 0, 0);
    refusalRow->setSpacing(6);
    refusalRow->addWidget(new SymbolGlyph("lock.fill", pixelSize(TextStyle::callout), tokens::inkMuted), 0, Qt::AlignTop);
    refusalText_ = wrappedText({}, styleFont(TextStyle::callout), tokens::inkMuted);
    refusalRow->addWidget(refusalText_, 1);
    column->addWidget(refusal_);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(body_);

    connect(&network, &NetworkTabState::usageChanged, this, &NetworkProtectTable::rebuild);
    connect(&network, &NetworkTabState::socketsChanged, this, &NetworkProtectTable::rebuild);
    connect(&network, &NetworkTabState::dnsNamesChanged, this, &NetworkProtectTable::rebuild);
    connect(&network, &NetworkTabState::listingRefusalChanged, this, &NetworkProtectTable::showRefusal);
    showRefusal();
    rebuild();
}

void NetworkProtectTable::showRefusal() {
    const std::string& refused = network_.listingRefusal();
    refusalText_->setText(refused.empty()
                              ? QString()
                              : tr("Only your own connections are listed.") + QStringLiteral(" ") +
                                    QString::fromStdString(refused));
    refusal_->setAccessibleName(refusalText_->text());
    refusal_->setVisible(!refused.empty());
}

QString NetworkProtectTable::refusalText() const { return refusal_->isVisibleTo(this) ? refusalText_->text() : QString(); }

std::vector<std::string> NetworkProtectTable::hosts(const AppBandwidth& app, const NetworkTabState& network) {
    const std::set<std::int32_t> pids(app.pids.begin(), app.pids.end());
    std::vector<std::string> found;
    if (pids.empty()) return found;
    for (const NetworkSocket& socket : network.sockets()) {
        if (socket.state != NetworkState::established || !pids.contains(socket.pid) || !socket.remote) continue;
        auto host = socket.remoteHost();
        if (!host) continue;
        if (const auto name = network.dnsNames().find(*host); name != network.dnsNames().end()) host = name->second;
        if (std::find(found.begin(), found.end(), *host) == found.end()) found.push_back(*host);
    }
    return found;
}

QString NetworkProtectTable::hostsText(const std::vector<std::string>& hosts) {
    if (hosts.empty()) return QStringLiteral("—");
    QString text = QString::fromStdString(hosts.front());
    if (hosts.size() > 1) text += QStringLiteral("  +") + QString::number(hosts.size() - 1);
    return text;
}

QString NetworkProtectTable::countText() const { return count_->text(); }
bool NetworkProtectTable::showsEmptyMessage() const { return empty_; }
std::vector<NetworkProtectTable::RowTexts> NetworkProtectTable::rowTexts() const { return shown_; }

void NetworkProtectTable::rebuild() {
    const std::vector<AppBandwidth>& usage = network_.usage();
    count_->setText(tr("(%1)").arg(usage.size()));
    ChildSwap::retire(content_);
    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    body_->addWidget(content_);
    shown_.clear();
    empty_ = usage.empty();
    if (usage.empty()) {
        auto* message = new KitText(tr("No app network activity right now."), styleFont(TextStyle::callout),
                                    tokens::inkMuted);
        column->addSpacing(12);
        column->addWidget(message);
        column->addSpacing(12);
        return;
    }

    // The column headers.
    auto* headers = new QHBoxLayout;
    headers->setContentsMargins(12, 0, 12, 0);
    headers->setSpacing(12);
    const FontSpec caption = styleFont(TextStyle::caption, FontWeight::semibold);
    auto header = [&](const QString& text) { return new KitText(text, caption, tokens::inkMuted); };
    headers->addWidget(header(tr("App")), 1);
    headers->addWidget(cell(header(tr("Status")), wStatus_, Qt::AlignHCenter));
    headers->addWidget(header(tr("Hosts")), 1);
    headers->addWidget(cell(header(QStringLiteral("↓")), wRate_, Qt::AlignRight));
    headers->addWidget(cell(header(QStringLiteral("↑")), wRate_, Qt::AlignRight));
    auto* spacer = new QWidget;
    spacer->setFixedSize(static_cast<int>(wBar_), 1);
    headers->addWidget(spacer);
    column->addLayout(headers);

    auto* card = new GroupCard(true);
    const double scale = std::max(usage.front().downBps + usage.front().upBps, 1.0);
    bool first = true;
    for (const AppBandwidth& app : usage) {
        if (!first) card->addRow(new Hairline(tokens::hairline));
        first = false;
        auto* row = new QWidget;
        auto* cells = new QHBoxLayout(row);
        cells->setContentsMargins(12, 8, 12, 8);
        cells->setSpacing(12);

        auto* appCell = new QHBoxLayout;
        appCell->setSpacing(8);
        if (app.bundlePath) {
            appCell->addWidget(new AppIconImage(*app.bundlePath, 24));
        } else {
            appCell->addWidget(new IconTile("terminal", tokens::inkBody, tokens::surfaceTile, 24));
        }
        auto* name = new KitText(QString::fromStdString(app.name), styleFont(TextStyle::headline), tokens::inkLabel);
        // One line each, cut at the tail where the columns are narrow.
        name->setCut(TextCut::tail);
        appCell->addWidget(name, 1);
        cells->addLayout(appCell, 1);

        auto* status = new QWidget;
        auto* statusRow = new QHBoxLayout(status);
        statusRow->setContentsMargins(0, 0, 0, 0);
        statusRow->setSpacing(3);
        statusRow->addWidget(new SymbolGlyph("eye", pixelSize(TextStyle::caption), tokens::inkMuted));
        const QString monitored = tr("Monitored");
        statusRow->addWidget(
            new KitText(monitored, styleFont(TextStyle::caption, FontWeight::medium), tokens::inkMuted));
        cells->addWidget(cell(status, wStatus_, Qt::AlignHCenter));

        const auto appHosts = hosts(app, network_);
        const QString hostLine = hostsText(appHosts);
        auto* hostText = appHosts.empty()
                             ? new KitText(hostLine, styleFont(TextStyle::subheadline), tokens::inkMuted)
                             : new KitText(hostLine,
                                           FontSpec{pixelSize(TextStyle::caption), FontWeight::regular,
                                                    FontDesign::monospaced},
                                           tokens::inkMuted);
        hostText->setCut(TextCut::tail);
        cells->addWidget(hostText, 1);

        const QString down = compact(app.downBps);
        const QString up = compact(app.upBps);
        const FontSpec rateFont = styleFont(TextStyle::subheadline).monospacedDigits();
        cells->addWidget(cell(new KitText(down, rateFont, tokens::greenChipInk), wRate_, Qt::AlignRight));
        cells->addWidget(cell(new KitText(up, rateFont, tokens::red), wRate_, Qt::AlignRight));
        auto* bar = new DownUpBar(app.downBps, app.upBps, scale, QString::fromStdString(app.name),
                                  tr("Down %1, up %2").arg(down, up));
        auto* barCell = new QWidget;
        barCell->setFixedWidth(static_cast<int>(wBar_));
        auto* barLayout = new QHBoxLayout(barCell);
        barLayout->setContentsMargins(0, 0, 0, 0);
        barLayout->addWidget(bar);
        cells->addWidget(barCell);
        card->addRow(row);
        shown_.push_back({QString::fromStdString(app.name), monitored, hostLine, down, up, bar->filledWidth(1)});
    }
    column->addWidget(card);
}

}  // namespace vantry

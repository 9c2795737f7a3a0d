/*
 * Builds the widgets that describe one selected flow node and runs the actions offered for it.
 * setNode stores a changed node and calls rebuild, which makes a new content widget and hands it
 * to the scroll area. While building, rebuild also records the buttons, detail rows and host rows
 * that the accessors report. Quitting takes a second step: askToQuit opens a dialog, and its
 * confirm callback works out the processes from the node held at that moment. Services are looked
 * up when an action runs and not when its button is made.
 */
#include "network/views/TrafficDetailPanel.h"

#include "model/services/AppServices.h"
#include "model/services/FileActionsServicing.h"
#include "apps/views/AppIconImage.h"
#include "model/BTMItem.h"
#include "processes/services/ProcessState.h"
#include "network/QuitTargets.h"
#include "network/TrafficTexts.h"
#include "platform/PropertyList.h"
#include "platform/SystemRoot.h"
#include "processes/services/ProcessServicing.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ActionRowLayout.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/TintPillButton.h"
#include "ui/views/VantryButton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <unistd.h>

namespace vantry {

namespace {

// A plate of "surface-fill" with continuous corners behind its content.
class FilledPlate : public QWidget {
public:
    // A negative radius selects a capsule, as for the close button (-1); other values are the
    // corner radius, as for the badge (12).
    explicit FilledPlate(double radius) : radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        const QPainterPath shape = radius_ < 0 ? ContinuousShape::capsule(box) : ContinuousShape::roundedRect(box, radius_);
        // The colour is resolved on each paint, so a changed environment needs only a repaint.
        painter.fillPath(shape, toQColor(KitEnvironment::of(this).color(tokens::surfaceFill)));
    }

private:
    double radius_;
};

}  // namespace

// The process state is kept by reference and must outlive the panel. scroll_ has to exist before
// rebuild, which puts the placeholder into it because no node is set yet.
TrafficDetailPanel::TrafficDetailPanel(ProcessState& process, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), process_(process), onClose_(std::move(onClose)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new ClearScrollArea;
    layout->addWidget(scroll_);
    rebuild();
}

void TrafficDetailPanel::setNode(std::optional<FlowNode> node) {
    // An equal node leaves the widgets as they are, so repeated updates with the same data cost
    // only the comparison.
    if (node == node_) return;
    node_ = std::move(node);
    rebuild();
    // An open dialog stays open when the node changes, and confirming it acts on the new node. The
    // title therefore has to change with it, or it would name a different app from the one being
    // quit.
    if (confirmation_) confirmation_->titleLabel()->setText(confirmationTitle());
}

QString TrafficDetailPanel::portSuffix(const std::string& remote) { return QString::fromStdString(hostPortText(remote)); }

// The dash covers each way of having no version: an unreadable property list, a root that is not a
// dictionary, a missing key, or a value that is not a string.
QString TrafficDetailPanel::bundleShortVersion(const std::string& path) {
    const auto info = readPropertyListFile(path + "/Contents/Info.plist");
    if (info && info->isDictionary()) {
        const auto& dictionary = *info->asDictionary();
        const auto found = dictionary.find("CFBundleShortVersionString");
        if (found != dictionary.end() && found->second.isString()) return QString::fromStdString(*found->second.asString());
    }
    return QStringLiteral("—");
}

// Titles are compared in their translated form. The result is null when the current node does not
// offer that action, and the button found belongs to the present build only.
QAbstractButton* TrafficDetailPanel::actionButton(const QString& title) const {
    for (QAbstractButton* button : actions_)
        if (button->text() == title) return button;
    return nullptr;
}

std::vector<QString> TrafficDetailPanel::actionTitles() const {
    std::vector<QString> titles;
    for (QAbstractButton* button : actions_) titles.push_back(button->text());
    return titles;
}

QString TrafficDetailPanel::confirmationTitle() const {
    // The fallback name is used when the node is cleared while the dialog is open.
    return tr("Quit %1?").arg(node_ ? QString::fromStdString(node_->name) : tr("this app"));
}

void TrafficDetailPanel::askToQuit() {
    // One dialog at a time: a second request while one is open does nothing.
    if (confirmation_) return;
    QWidget* host = window();
    confirmation_ = new ConfirmationDialog(
        host, confirmationTitle(),
        tr("The app is told to stop, then forced a moment later if it is still running. It is not asked to save "
           "first, so unsaved work is lost."),
        tr("Quit"),
        [this] {
            // Cleared before the early return below, so that Quit can be asked again even when
            // nothing could be done. The cancel callback clears it too.
            confirmation_ = nullptr;
            AppServices* services = KitEnvironment::servicesOf(this);
            // The node may have been cleared, or the services may be absent, since the dialog
            // opened; then confirming does nothing.
            if (!node_ || !services || !services->processes) return;
            const auto& snapshot = process_.snapshot();
            // The targets come from the latest snapshot and not from one taken when the dialog
            // opened. Without a snapshot a null pointer is passed, so quitTargets has to accept
            // one. The panel's own process id and user id go along as input to the choice.
            const auto targets =
                quitTargets(node_->pids, snapshot ? &*snapshot : nullptr, static_cast<std::int32_t>(::getpid()), ::getuid());
            // The service is not called with an empty list.
            if (!targets.empty()) services->processes->quit(targets);
        },
        [this] { confirmation_ = nullptr; });
}

void TrafficDetailPanel::rebuild() {
    // These members describe the content about to be replaced, so they are emptied first. The
    // placeholder branch returns early and leaves them empty, with no close button.
    actions_.clear();
    rows_.clear();
    hostRows_.clear();
    close_ = nullptr;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    if (!node_) {
        auto* placeholder = new QWidget;
        placeholder->setMinimumHeight(220);
        auto* stack = new QVBoxLayout(placeholder);
        stack->setSpacing(8);
        stack->addStretch(1);
        stack->addWidget(new SymbolGlyph("sidebar.right", pixelSize(TextStyle::title), tokens::inkMuted), 0,
                         Qt::AlignHCenter);
        auto* text = new KitText(tr("Select an app or connection"), styleFont(TextStyle::callout), tokens::inkMuted);
        text->setAlignment(Qt::AlignCenter);
        stack->addWidget(text, 0, Qt::AlignHCenter);
        stack->addStretch(1);
        column->addWidget(placeholder);
        column->addStretch(1);
        scroll_->replaceContent(content);
        content->setAutoFillBackground(false);  // the pane's ground shows through
        return;
    }
    // This refers into node_, which the next setNode replaces. The button handlers below run
    // later, so they capture copies of the strings they need and never this reference.
    const FlowNode& node = *node_;
    const bool isApp = node.kind == FlowNode::Kind::app;

    // Header.
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    // An app with a bundle shows its icon, an app without one a terminal symbol, and a connection
    // a globe. Each takes 34 pixels, so the titles start at the same place.
    if (isApp && node.bundlePath) {
        header->addWidget(new AppIconImage(*node.bundlePath, 34));
    } else {
        auto* icon = new SymbolGlyph(isApp ? "terminal" : "globe", pixelSize(TextStyle::title), tokens::inkMuted);
        icon->setFixedSize(34, 34);
        header->addWidget(icon);
    }
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(new KitText(QString::fromStdString(node.name), styleFont(TextStyle::title3, FontWeight::bold), tokens::inkLabel));
    titles->addWidget(new KitText(isApp ? tr("Application") : tr("Connection"), styleFont(TextStyle::subheadline),
                                  tokens::inkMuted));
    // The stretch gives the titles the spare width and keeps the close button at the right edge.
    header->addLayout(titles, 1);
    auto* close = new VantryButton(VantryButtonStyle{999, true, true, 0});
    auto* plate = new FilledPlate(-1);
    plate->setFixedSize(24, 24);
    auto* plateLayout = new QHBoxLayout(plate);
    plateLayout->setContentsMargins(0, 0, 0, 0);
    plateLayout->addWidget(new SymbolGlyph("xmark", pixelSize(TextStyle::subheadline), tokens::inkMuted), 0,
                           Qt::AlignCenter);
    close->setContent(plate);
    close->setFixedSize(24, 24);
    // The button shows only a symbol, so this text is what names it.
    close->setText(tr("Close"));
    connect(close, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, hence the test.
        if (onClose_) onClose_();
    });
    close_ = close;
    header->addWidget(close);
    column->addLayout(header);

    // Actions.
    // On one line while they fit, else stacked: a narrow panel keeps each title whole.
    auto* bar = new ActionRowLayout(8);
    const TintPillButton::Look look{styleFont(TextStyle::subheadline), 8, 4, 0.06, 0.25, std::nullopt, false};
    // Makes one button, connects it and records it in actions_, so actionTitles lists the titles
    // in the order of the calls below. This helper refers to locals by reference and may be used
    // only inside rebuild; the handler itself is moved into the connection.
    auto action = [&](const QString& title, const char* symbol, ColorToken tint, std::function<void()> run) {
        auto* button = new TintPillButton(title, std::string(symbol), tint, look);
        connect(button, &QAbstractButton::clicked, this, std::move(run));
        actions_.push_back(button);
        bar->addLeading(button);
    };
    // Handlers take a copy of this lambda, which holds just the panel pointer, and look the
    // service up on each click. The result may be null, so callers test it.
    auto fileActions = [this]() -> FileActionsServicing* {
        AppServices* services = KitEnvironment::servicesOf(this);
        return services ? services->fileActions : nullptr;
    };
    // An app with a bundle gets Reveal, then Quit if offersQuit allows it, then Copy Path; without
    // a bundle only Quit can appear. A connection gets Copy Host, and Copy Address when it has a
    // remote endpoint.
    if (isApp) {
        if (node.bundlePath) {
            const std::string path = *node.bundlePath;
            action(tr("Reveal"), "folder", tokens::inkBody, [fileActions, path] {
                if (auto* service = fileActions()) service->revealInFinder({path});
            });
        }
        if (offersQuit(node.id)) action(tr("Quit"), "xmark.circle", tokens::red, [this] { askToQuit(); });
        // The bundle is tested a second time so that Quit stays between the two bundle actions.
        if (node.bundlePath) {
            const std::string path = *node.bundlePath;
            action(tr("Copy Path"), "doc.on.doc", tokens::inkBody, [fileActions, path] {
                if (auto* service = fileActions()) service->copyToPasteboard(path);
            });
        }
    } else {
        const std::string name = node.name;
        action(tr("Copy Host"), "doc.on.doc", tokens::inkBody, [fileActions, name] {
            if (auto* service = fileActions()) service->copyToPasteboard(name);
        });
        if (node.remote) {
            const std::string remote = *node.remote;
            action(tr("Copy Address"), "doc.on.doc", tokens::inkBody, [fileActions, remote] {
                if (auto* service = fileActions()) service->copyToPasteboard(remote);
            });
        }
    }
    column->addLayout(bar);
    column->addWidget(new Hairline(tokens::hairline));

    // Adds a label and value line and records the same pair in rows_. It returns the value's text
    // widget so that a caller can adjust it, as the path row does.
    auto row = [&](const QString& label, const QString& value, ColorToken color) {
        auto* line = new QHBoxLayout;
        line->addWidget(new KitText(label, styleFont(TextStyle::subheadline), tokens::inkMuted));
        line->addStretch(1);
        line->addSpacing(8);
        // Digits of equal width keep the figures steady when the rates change.
        auto* shown = new KitText(value, styleFont(TextStyle::subheadline, FontWeight::medium).monospacedDigits(), color);
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(shown);
        column->addLayout(line);
        rows_.emplace_back(label, value);
        return shown;
    };

    if (isApp) {
        row(tr("Download"), QString::fromStdString(formatBytesDecimal(static_cast<double>(node.totalDown))), tokens::greenChipInk);
        row(tr("Upload"), QString::fromStdString(formatBytesDecimal(static_cast<double>(node.totalUp))), tokens::red);
        row(tr("Now"),
            QStringLiteral("↓ ") + QString::fromStdString(formatCompactBytes(node.downBps)) + QStringLiteral("  ↑ ") +
                QString::fromStdString(formatCompactBytes(node.upBps)),
            tokens::inkBody);
        if (node.bundlePath) {
            row(tr("Version"), bundleShortVersion(*node.bundlePath), tokens::inkBody);
            // A long path loses its middle, so the panel keeps its width and the file's name stays.
            row(tr("Path"), QString::fromStdString(abbreviatingHome(*node.bundlePath, homeFolder())), tokens::inkMuted)
                ->setCut(TextCut::middle);
        }
        auto* badge = new FilledPlate(12);
        auto* badgeRow = new QHBoxLayout(badge);
        badgeRow->setContentsMargins(8, 4, 8, 4);
        badgeRow->setSpacing(4);
        badgeRow->addWidget(new SymbolGlyph("eye", pixelSize(TextStyle::caption), tokens::inkMuted));
        badgeRow->addWidget(new KitText(tr("Monitored"), styleFont(TextStyle::caption, FontWeight::medium), tokens::inkMuted));
        badgeRow->addStretch(1);
        column->addWidget(badge);
        // Children may be absent or present but empty; both leave out the heading and its line.
        if (node.children && !node.children->empty()) {
            column->addWidget(new Hairline(tokens::hairline));
            column->addWidget(new KitText(tr("HOSTS (%1)").arg(node.children->size()),
                                          styleFont(TextStyle::caption, FontWeight::semibold), tokens::inkMuted));
            for (const FlowNode& child : *node.children) {
                auto* hostLine = new QHBoxLayout;
                hostLine->setSpacing(8);
                hostLine->addWidget(new SymbolGlyph("globe", pixelSize(TextStyle::caption), tokens::inkMuted));
                hostLine->addWidget(new KitText(QString::fromStdString(child.name), styleFont(TextStyle::subheadline), tokens::inkBody), 1);
                hostLine->addSpacing(4);
                // Stays empty for a host without a remote endpoint. The recorded row is then the
                // name alone; otherwise a space and the port follow, as in "name :443".
                QString port;
                if (child.remote) {
                    port = portSuffix(*child.remote);
                    hostLine->addWidget(new KitText(port,
                                                    FontSpec{pixelSize(TextStyle::caption), FontWeight::regular,
                                                             FontDesign::monospaced},
                                                    tokens::inkMuted));
                }
                column->addLayout(hostLine);
                hostRows_.push_back(QString::fromStdString(child.name) + (port.isEmpty() ? QString() : QStringLiteral(" ") + port));
            }
        }
    } else {
        if (node.remote) {
            row(tr("Endpoint"), QString::fromStdString(*node.remote), tokens::inkBody);
            // The suffix carries its colon, so ":443" is shown here as "443".
            row(tr("Port"), portSuffix(*node.remote).remove(QLatin1Char(':')), tokens::inkBody);
        }
        row(tr("State"), tr("Established"), tokens::greenChipInk);
        row(tr("Resolved"), QString::fromStdString(node.name), tokens::inkBody);
    }
    // Takes up the spare height, so the rows stay together at the top of a tall panel.
    column->addStretch(1);
    scroll_->replaceContent(content);
    content->setAutoFillBackground(false);  // the pane's ground shows through
}

}  // namespace vantry

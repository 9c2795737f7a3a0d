/*
 * Turns the network, process and vitals states and the user's mode, range, search and selection
 * into one page. A setter that sees a real change ends in evaluate, which derives the top apps,
 * the history series and the filtered tree, then hands them to the chart, the list and the detail
 * panel. A vitals sample takes the shorter way through followHistory, and a change of the traffic
 * state calls showChart alone. The header and the list edit the choices through bindings, so a
 * click travels into a setter and comes back as newly derived content.
 */
#include "network/views/TrafficMonitorView.h"

#include "base/CountWording.h"
#include "model/services/AppServices.h"
#include "network/NetworkHistoryStore.h"
#include "network/QuitTargets.h"
#include "network/TrafficTexts.h"
#include "network/services/NetworkTabState.h"
#include "network/views/GraphGrid.h"
#include "network/views/TrafficDetailPanel.h"
#include "network/views/TrafficFlowList.h"
#include "network/views/TrafficGraphPlaceholder.h"
#include "network/views/TrafficStackedAreas.h"
#include "network/views/TrafficStatsStrip.h"
#include "processes/services/ProcessServicing.h"
#include "processes/services/ProcessState.h"
#include "system/services/VitalsState.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/Hairline.h"
#include "ui/views/InspectorColumn.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SmoothSparkline.h"
#include "ui/views/WrappedText.h"

#include <QStackedLayout>
#include <QVBoxLayout>

#include <unistd.h>

namespace vantry {

namespace {

// The chart's frame: the grid behind whatever chart stands in it. Read as
// one element: "Network traffic chart" and the newest rates, worded when
// asked (the history moves every 2 s; a reader asks far less often).
class ChartBlock : public QWidget, public AccessibleControl {
public:
    // The function is called at each request for the value, so whatever it captures has to live as
    // long as the block; here that is the view the block belongs to.
    explicit ChartBlock(std::function<QString()> spoken) : spoken_(std::move(spoken)) {
        setFixedHeight(TrafficMonitorView::kChartHeight);
        grid_ = new GraphGrid(this);
    }
    GraphGrid* grid() const { return grid_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Chart; }
    QString accessibleLabel() const override { return TrafficMonitorView::tr("Network traffic chart"); }
    QString accessibleValue() const override { return spoken_(); }

protected:
    // The grid stands outside the block's layout, so it gets its size here; lowering it keeps it
    // behind the chart stack, a sibling that fills the same area.
    void resizeEvent(QResizeEvent*) override {
        grid_->setGeometry(rect());
        grid_->lower();
    }

private:
    std::function<QString()> spoken_;
    GraphGrid* grid_;
};

}  // namespace

TrafficMonitorView::TrafficMonitorView(NetworkTabState& network, ProcessState& process, VitalsState& vitals,
                                       QWidget* parent)
    : QWidget(parent), network_(network), process_(process), vitals_(vitals), clock_([] { return std::chrono::system_clock::now(); }) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Each binding pairs a member with its setter. The header reads them while it is being built,
    // but must not write yet: the setters use header_, which is assigned only when its constructor
    // returns.
    header_ = new TrafficHeaderBar(Binding<QString>{[this] { return query_; }, [this](QString q) { setQuery(std::move(q)); }},
                                   Binding<Mode>{[this] { return mode_; }, [this](Mode m) { setMode(m); }},
                                   Binding<NetRange>{[this] { return range_; }, [this](NetRange r) { setRange(r); }});
    column->addWidget(header_);
    column->addWidget(new Hairline(tokens::hairline));

    auto* chartFrame = new QWidget;
    auto* chartInsets = new QVBoxLayout(chartFrame);
    chartInsets->setContentsMargins(16, 12, 16, 8);
    chartBlock_ = new ChartBlock([this] { return chartSpokenValue(); });
    auto* stackHost = new QWidget(chartBlock_);
    chartStack_ = new QStackedLayout(stackHost);
    chartStack_->setContentsMargins(0, 0, 0, 0);
    auto* blockLayout = new QVBoxLayout(chartBlock_);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->addWidget(stackHost);
    chartInsets->addWidget(chartBlock_);
    column->addWidget(chartFrame);
    column->addWidget(new Hairline(tokens::hairline));

    list_ = new TrafficFlowList(
        network_,
        Binding<std::optional<std::string>>{[this] { return selection_; },
                                            [this](std::optional<std::string> id) { setSelection(std::move(id)); }},
        [this](const FlowNode& node) { requestQuit(node); });
    list_->setMinimumWidth(360);
    column_ = new InspectorColumn(list_, ColumnWidth{"vantry.network.detailWidth", 280, 340, 600});
    // The panel's callback just clears the selection; evaluate then hides the column.
    panel_ = new TrafficDetailPanel(process_, [this] { setSelection(std::nullopt); });
    column_->setPanel(panel_);
    column->addWidget(column_, 1);
    column->addWidget(new Hairline(tokens::hairline));
    strip_ = new TrafficStatsStrip(network_);
    column->addWidget(strip_);
    // What the kernel's counts leave out, said once (decision 23).
    auto* note = new QWidget;
    auto* noteLayout = new QVBoxLayout(note);
    noteLayout->setContentsMargins(16, 0, 16, 8);
    noteLayout->addWidget(wrappedText(tr("Counts the TCP traffic of your own apps. UDP traffic, such as calls and "
                                         "QUIC, and other users' apps are not counted."),
                                      styleFont(TextStyle::caption), tokens::inkMuted));
    column->addWidget(note);

    // The tree or the series is built from what these four report, so each runs the whole
    // evaluate.
    for (auto signal : {&NetworkTabState::usageChanged, &NetworkTabState::historyChanged,
                        &NetworkTabState::socketsChanged, &NetworkTabState::dnsNamesChanged}) {
        connect(&network, signal, this, &TrafficMonitorView::evaluate);
    }
    // The traffic state picks the chart or its placeholder; the tree follows the usage itself.
    connect(&network.traffic(), &FactReadingSignals::changed, this, &TrafficMonitorView::showChart);
    connect(&process_, &ProcessState::snapshotChanged, this, &TrafficMonitorView::evaluate);
    // The history grows with every vitals sample: the line follows; the apps'
    // tree reads nothing a sample moves.
    connect(&vitals_, &VitalsState::nowChanged, this, &TrafficMonitorView::followHistory);
    // Runs last because evaluate uses the chart stack, the list, the panel and the column, which
    // must all exist by now.
    evaluate();
}

// Retires both charts because showChart builds one only while its pointer is null. Either may be
// null already, as when the page has shown nothing but a placeholder.
void TrafficMonitorView::setMode(Mode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    // The chart of the new mode starts afresh.
    ChildSwap::retire(stacked_);
    ChildSwap::retire(line_);
    header_->refresh();
    evaluate();
}

void TrafficMonitorView::setRange(NetRange range) {
    if (range == range_) return;
    range_ = range;
    header_->refresh();
    evaluate();
}

// The equality check also ends the loop with the search field: a query set from outside makes
// refresh fill the field, whose textChanged comes back here with the same text.
void TrafficMonitorView::setQuery(QString query) {
    if (query == query_) return;
    query_ = std::move(query);
    header_->refresh();
    evaluate();
}

// The id is taken as it is, whether or not the tree has it; evaluate deals with one that has no
// row.
void TrafficMonitorView::setSelection(std::optional<std::string> id) {
    if (id == selection_) return;
    selection_ = std::move(id);
    evaluate();
}

void TrafficMonitorView::setClock(std::function<Date()> clock) {
    clock_ = std::move(clock);
    evaluate();
}

// Gives the form the tree is filtered with: "  GitHub " becomes "github", a space between two
// words stays, and blanks alone become an empty query. query_ keeps what was typed, so the search
// field is not rewritten under the user.
std::string TrafficMonitorView::preparedQuery() const {
    // Spaces and tabs around it go; line breaks do not.
    QString trimmed = query_;
    while (!trimmed.isEmpty() && (trimmed.front() == ' ' || trimmed.front() == '\t')) trimmed.remove(0, 1);
    while (!trimmed.isEmpty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.chop(1);
    return trimmed.toLower().toStdString();
}

// The qualifier is needed, as the plain name would find this member instead of the free function.
// The answer is as recent as the last readSeries.
QString TrafficMonitorView::chartSpokenValue() const { return tr(vantry::chartSpokenValue(series_, range_).c_str()); }

// The order counts: showChart reads topApps_ and series_, and the list and the panel are filled
// from tree_, so all three are derived before any widget is touched.
void TrafficMonitorView::evaluate() {
    const NetworkTabState& network = network_;
    const auto& usage = network.usage();
    topApps_.clear();
    // Takes the first six ids in the order usage gives them; nothing is sorted here. With nine
    // apps, entries 0 to 5 are charted. The search does not narrow them, only the tree.
    for (std::size_t i = 0; i < usage.size() && i < static_cast<std::size_t>(kTopN); ++i) topApps_.push_back(usage[i].id);
    readSeries();
    const std::string query = preparedQuery();
    const auto& snapshot = process_.snapshot();
    tree_.clear();
    for (const AppBandwidth& app : usage) {
        // An app for which appNode gives no node is left out of the tree. Before the first process
        // snapshot it gets a null pointer.
        if (auto node = FlowNode::appNode(app, network.sockets(), network.dnsNames(), snapshot ? &*snapshot : nullptr,
                                          query)) {
            tree_.push_back(std::move(*node));
        }
    }

    ++treeDerivations_;
    showChart();
    list_->setTree(tree_);
    // This points into tree_, which the next evaluate clears, so the panel is given a copy.
    const FlowNode* selected = findNode(tree_, selection_);
    panel_->setNode(selected ? std::optional<FlowNode>(*selected) : std::nullopt);
    // Follows the selection, not the node found: if a search hides the selected row, the column
    // stays open without a node, and the node returns once its row does.
    column_->setShown(selection_.has_value());
}

void TrafficMonitorView::readSeries() {
    // Without a history store the series is empty, which showChart answers with a placeholder in
    // line mode.
    series_ = network_.history() ? network_.history()->series(range_, clock_()) : std::vector<NetBucket>{};
}

// The series has to be read first, since the line is drawn from it.
void TrafficMonitorView::followHistory() {
    readSeries();
    showChart();
}

// Chooses the one widget to bring to the front, creating it when needed. It derives no data
// itself, so it can be called alone when only the traffic state has moved.
void TrafficMonitorView::showChart() {
    QWidget* shown = nullptr;
    const double window = windowSeconds(range_);
    // The page's one traffic state: collecting, at rest, or the apps moving bytes.
    const auto& traffic = network_.traffic();
    // Collecting is asked first and wins over a reading that is already there.
    const TrafficPhase phase = traffic.isCollecting()      ? TrafficPhase::collecting
                               : traffic.state().isRead() ? TrafficPhase::active
                                                          : TrafficPhase::atRest;
    // Keeps the present placeholder while the text is the same, so repeated calls do not rebuild
    // it; another text replaces the widget.
    const auto placeholder = [&](const QString& text) {
        if (!placeholder_ || placeholder_->text() != text) {
            ChildSwap::retire(placeholder_);
            placeholder_ = new TrafficGraphPlaceholder(text);
            chartStack_->addWidget(placeholder_);
        }
        return placeholder_;
    };
    if (mode_ == Mode::stacked) {
        if (phase != TrafficPhase::active || topApps_.empty()) {
            // An active phase with no apps to chart is worded as at rest; collecting keeps its own
            // text.
            shown = placeholder(tr(trafficPhaseText(phase == TrafficPhase::active ? TrafficPhase::atRest : phase).c_str()));
        } else {
            if (!stacked_) {
                stacked_ = new TrafficStackedAreas(network_, topApps_, window);
                chartStack_->addWidget(stacked_);
            }
            // Runs on each pass, so a chart kept from earlier follows changes in the top apps and
            // the range.
            stacked_->setAppIDs(topApps_);
            stacked_->setWindow(window);
            shown = stacked_;
        }
    } else {
        if (series_.size() < 2) {
            // Too few buckets to draw a line: said as the page's state, at rest included.
            shown = placeholder(phase == TrafficPhase::atRest ? tr(trafficPhaseText(TrafficPhase::atRest).c_str())
                                                              : tr("Collecting traffic…"));
        } else {
            std::vector<double> down;
            std::vector<double> up;
            // Both lists grow together, so the same index means the same bucket in each.
            for (const NetBucket& bucket : series_) {
                down.push_back(downRate(bucket));
                up.push_back(upRate(bucket));
            }
            if (!line_) {
                SmoothSparkline::Style style;
                style.color = Color(tokens::greenAccent);
                style.secondaryColor = Color(tokens::red);
                style.fill = true;
                style.glow = true;
                line_ = new SmoothSparkline(down, up, style,
                                            SmoothSparklineTimeline::Parameters{std::nullopt, window, 0.3, 30, 1});
                chartStack_->addWidget(line_);
            } else {
                line_->setSeries(down, up);
            }
            shown = line_;
        }
    }
    // The chosen widget is already in the stack, as each branch adds what it creates.
    chartStack_->setCurrentWidget(shown);
    // A placeholder no longer in front has no reason to stay.
    if (placeholder_ && shown != placeholder_) {
        // Deletion waits for the event loop, so the widget leaves the stack and is hidden at once.
        // The null pointer makes the next call build a new one. A chart, by contrast, stays in the
        // stack behind a placeholder and is used again when traffic returns.
        chartStack_->removeWidget(placeholder_);
        placeholder_->hide();
        placeholder_->deleteLater();
        placeholder_ = nullptr;
    }
}

// One question at a time: while a dialog is open, a further request is dropped and the first stays
// pending. The node is copied because the list's tree may be replaced before the user answers.
void TrafficMonitorView::requestQuit(const FlowNode& node) {
    if (confirmation_) return;
    pendingQuit_ = node;
    const QString name = QString::fromStdString(node.name);
    // The button counts the processes known when the question is asked: one pid gives "Quit 1
    // process", three give "Quit 3 processes". The first callback carries out the quit, the second
    // only forgets it.
    confirmation_ = new ConfirmationDialog(
        window(), tr("Quit %1?").arg(name),
        tr("%1 is told to stop, then forced a moment later if it is still running. It is not asked to save first, "
           "so unsaved work is lost.")
            .arg(name),
        QString::fromStdString(formatCountMessage(
            tr("{count, plural, one {Quit # process} other {Quit # processes}}").toStdString(),
            static_cast<std::int64_t>(node.pids.size()))),
        [this] {
            // Cleared first, so that a new request is accepted from here on.
            confirmation_ = nullptr;
            AppServices* services = KitEnvironment::of(this).services;
            if (pendingQuit_ && services && services->processes) {
                // Read at the moment of the answer, not when the dialog opened, so the targets are
                // worked out from the latest processes. Without the process service nothing is
                // sent.
                const auto& snapshot = process_.snapshot();
                const auto targets = quitTargets(pendingQuit_->pids, snapshot ? &*snapshot : nullptr,
                                                 static_cast<std::int32_t>(::getpid()), ::getuid());
                // With no targets left, the service is not called.
                if (!targets.empty()) services->processes->quit(targets);
            }
            // Reset whether or not anything was sent, so no old node stays pending.
            pendingQuit_.reset();
        },
        [this] {
            confirmation_ = nullptr;
            pendingQuit_.reset();
        });
}

}  // namespace vantry

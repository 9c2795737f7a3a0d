#pragma once

#include "network/FlowNode.h"
#include "network/NetHistoryRecords.h"
#include "network/views/TrafficHeaderBar.h"

#include "ui/views/ConfirmationDialog.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QStackedLayout;

namespace vantry {


class InspectorColumn;
class SmoothSparkline;
class TrafficDetailPanel;
class TrafficFlowList;
class TrafficGraphPlaceholder;
class TrafficStackedAreas;
class TrafficStatsStrip;
class NetworkTabState;
class ProcessState;
class VitalsState;

// The live traffic section of the network page: the header bar (search,
// Stacked / Line, range), the chart (the six busiest apps as stacked areas,
// or the machine's download and upload as two lines from the history), the
// tree of apps and their remote hosts beside the selected node's detail
// panel, and the strip of figures. Everything shown is derived again from
// the network, process and vitals states whenever they change. It also owns
// the confirmation that guards quitting an app from the list. Nothing of its
// state is saved: made anew it starts stacked, on 5 minutes, unsearched.
class TrafficMonitorView : public QWidget {
    Q_OBJECT
public:
    using Mode = TrafficMode;

    TrafficMonitorView(NetworkTabState& network, ProcessState& process, VitalsState& vitals, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    NetRange range() const { return range_; }
    void setRange(NetRange range);
    const QString& query() const { return query_; }
    void setQuery(QString query);
    const std::optional<std::string>& selection() const { return selection_; }
    void setSelection(std::optional<std::string> id);
    const std::optional<FlowNode>& pendingQuit() const { return pendingQuit_; }
    // The flow list's "Quit…": asks for confirmation.
    void requestQuit(const FlowNode& node);

    // The clock of the history queries (tests set a fixed one).
    void setClock(std::function<Date()> clock);

    // What is derived now, for tests.
    const std::vector<std::string>& topAppIDs() const { return topApps_; }
    const std::vector<FlowNode>& tree() const { return tree_; }
    const std::vector<NetBucket>& series() const { return series_; }
    QString chartSpokenValue() const;
    std::string preparedQuery() const;
    // How many times the apps' tree was derived (tests count the work a signal causes).
    int treeDerivations() const { return treeDerivations_; }

    TrafficHeaderBar* headerBar() const { return header_; }
    TrafficFlowList* flowList() const { return list_; }
    TrafficDetailPanel* detailPanel() const { return panel_; }
    InspectorColumn* detailColumn() const { return column_; }
    TrafficStatsStrip* statsStrip() const { return strip_; }
    // The chart shown now: one of these is set.
    TrafficStackedAreas* stackedChart() const { return stacked_; }
    SmoothSparkline* lineChart() const { return line_; }
    TrafficGraphPlaceholder* chartPlaceholder() const { return placeholder_; }
    QWidget* chartBlock() const { return chartBlock_; }
    ConfirmationDialog* quitConfirmation() const { return confirmation_; }

    static constexpr int kTopN = 6;
    static constexpr int kChartHeight = 116;

private:
    void evaluate();
    void readSeries();
    // A vitals sample: the history's series and the chart, not the tree.
    void followHistory();
    void showChart();

    NetworkTabState& network_;
    ProcessState& process_;
    VitalsState& vitals_;
    Mode mode_ = Mode::stacked;
    NetRange range_ = NetRange::fiveMin;
    QString query_;
    std::optional<std::string> selection_;
    std::optional<FlowNode> pendingQuit_;
    std::function<Date()> clock_;

    std::vector<std::string> topApps_;
    std::vector<NetBucket> series_;
    std::vector<FlowNode> tree_;
    int treeDerivations_ = 0;

    TrafficHeaderBar* header_;
    QWidget* chartBlock_;
    QStackedLayout* chartStack_;
    TrafficStackedAreas* stacked_ = nullptr;
    SmoothSparkline* line_ = nullptr;
    TrafficGraphPlaceholder* placeholder_ = nullptr;
    TrafficFlowList* list_;
    TrafficDetailPanel* panel_;
    InspectorColumn* column_;
    TrafficStatsStrip* strip_;
    QPointer<ConfirmationDialog> confirmation_;
};

}  // namespace vantry

#pragma once

#include "network/FlowNode.h"
#include "ui/Binding.h"
#include "ui/views/AccessibleControl.h"

#include <QAbstractScrollArea>
#include <QIcon>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QMenu;

namespace vantry {

class NetworkTabState;

// The left pane of the traffic monitor: the flow tree as an outline, one row
// per app and, disclosed under it, one per remote host; or, with no
// traffic, "No network activity". A click selects a row (of any depth)
// through the binding; the chevron of an app with hosts discloses them, and
// what is disclosed stays so while the rows keep their ids. A row's context
// menu copies names, paths and addresses, shows an app in Files and asks
// the monitor to quit an app. Rows are painted, so a large tree redraws
// quickly.
class TrafficFlowList : public QAbstractScrollArea, public AccessibleControl {
    Q_OBJECT
public:
    TrafficFlowList(NetworkTabState& network, Binding<std::optional<std::string>> selection,
                    std::function<void(const FlowNode&)> onQuitRequest, QWidget* parent = nullptr);

    void setTree(std::vector<FlowNode> tree);
    const std::vector<FlowNode>& tree() const { return tree_; }

    void setExpanded(const std::string& id, bool expanded);
    bool isExpanded(const std::string& id) const { return expanded_.contains(id); }

    // The rows shown now (disclosed hosts included), top to bottom.
    std::vector<std::string> rowIds() const;
    std::optional<QRectF> rowRect(const std::string& id) const;
    // The context menu of a row (null for an id not shown).
    QMenu* contextMenuFor(const std::string& id);
    // Selects the row (what a click does).
    void select(const std::string& id);

    // What the list says with no rows: the page's traffic state.
    QString emptyText() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::List; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Row {
        const FlowNode* node;
        int depth;
        double top;
        double height;
    };
    void layoutRows();
    const Row* rowAt(double y) const;
    QIcon iconFor(const std::string& path);

    NetworkTabState& network_;
    Binding<std::optional<std::string>> selection_;
    std::function<void(const FlowNode&)> onQuitRequest_;
    std::vector<FlowNode> tree_;
    std::vector<Row> rows_;
    std::set<std::string> expanded_;
    std::map<std::string, QIcon> icons_;
    double contentHeight_ = 0;
};

}  // namespace vantry

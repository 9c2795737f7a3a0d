#pragma once

#include "network/FlowNode.h"

#include "ui/views/ConfirmationDialog.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QVBoxLayout;

namespace vantry {

class ClearScrollArea;

class ProcessState;

// The side panel of the traffic monitor: the selected app or remote host
// with its totals, current rates and, for an app, its hosts, and the actions
// that fit it (show an app in Files, copy its path, a host's name or
// address, quit an app after a confirmation). Without a node it shows a
// placeholder. Actions reach the services through the view environment and
// do nothing without them; every outcome is the service's to report.
class TrafficDetailPanel : public QWidget {
    Q_OBJECT
public:
    TrafficDetailPanel(ProcessState& process, std::function<void()> onClose, QWidget* parent = nullptr);

    void setNode(std::optional<FlowNode> node);
    const std::optional<FlowNode>& node() const { return node_; }

    // What is shown now, for tests.
    bool showsPlaceholder() const { return !node_; }
    QAbstractButton* actionButton(const QString& title) const;
    std::vector<QString> actionTitles() const;
    std::vector<std::pair<QString, QString>> detailRows() const { return rows_; }
    std::vector<QString> hostRows() const { return hostRows_; }
    QAbstractButton* closeButton() const { return close_; }
    ConfirmationDialog* confirmation() const { return confirmation_; }

    // The "Quit" action: asks for confirmation.
    void askToQuit();

    // The port part of a remote endpoint, with the colon (":443").
    static QString portSuffix(const std::string& remote);
    // The version of the app bundle at `path` ("CFBundleShortVersionString"), else "—".
    static QString bundleShortVersion(const std::string& path);

private:
    void rebuild();
    QString confirmationTitle() const;

    ProcessState& process_;
    std::function<void()> onClose_;
    std::optional<FlowNode> node_;
    ClearScrollArea* scroll_;
    QAbstractButton* close_ = nullptr;
    std::vector<QAbstractButton*> actions_;
    std::vector<std::pair<QString, QString>> rows_;
    std::vector<QString> hostRows_;
    QPointer<ConfirmationDialog> confirmation_;
};

}  // namespace vantry

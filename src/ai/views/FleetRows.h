#pragma once

#include "ai/AgentUsageReport.h"
#include "ai/FleetModel.h"
#include "ai/InstalledAgent.h"
#include "ui/DesignTokens.h"

#include "ui/views/ConfirmationDialog.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QBoxLayout;
class QGraphicsOpacityEffect;

namespace vantry {

class ConfirmationDialog;
class KitText;
class MotionScope;
class VantryButton;

// A fleet state as a capsule: its symbol and word (or a detail in place of
// the word) in the state's colour on that colour at 14 %.
class FleetStateBadge : public QWidget {
    Q_OBJECT
public:
    explicit FleetStateBadge(FleetState state, std::optional<QString> detail = std::nullopt, QWidget* parent = nullptr);
    FleetState state() const { return state_; }
    QString shownText() const;
    static const char* symbol(FleetState state);
    static ColorToken color(FleetState state);

private:
    FleetState state_;
    KitText* text_;
};

// The CPU cell ("50%", amber from 50, red from 100) and the memory cell of
// a fleet row, added to the row's line as two items.
void addFleetMetricCells(QBoxLayout* line, double cpuPct, double footprintGB);
// The CPU cell's colour.
ColorToken fleetCPUColor(double cpuPct);

// The row heading an agent instance: icon, lead name and state, project,
// why it counts as an agent, today's project cost, the children count, and
// the instance's peak CPU and total memory.
class FleetLeadRow : public QWidget {
    Q_OBJECT
public:
    FleetLeadRow(const FleetInstance& instance, std::optional<ProjectUsage> cost, const std::string& home,
                 QWidget* parent = nullptr);
    KitText* projectText() const { return project_; }
    KitText* detectedText() const { return detected_; }
    QWidget* costPill() const { return cost_; }
    KitText* childrenText() const { return children_; }
    FleetStateBadge* badge() const { return badge_; }

private:
    KitText* project_;
    KitText* detected_ = nullptr;
    QWidget* cost_ = nullptr;
    KitText* children_ = nullptr;
    FleetStateBadge* badge_;
};

// A child process of an instance: name and role, its own state, CPU and memory.
class FleetChildRow : public QWidget {
    Q_OBJECT
public:
    explicit FleetChildRow(const TrackedProcess& process, QWidget* parent = nullptr);
    static QString roleLabel(const std::optional<AgentRole>& role);
    FleetStateBadge* badge() const { return badge_; }
    KitText* roleText() const { return role_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FleetStateBadge* badge_;
    KitText* role_;
};

// One process of the flat layout with the state the page gave it.
class FleetFlatProcessRow : public QWidget {
    Q_OBJECT
public:
    FleetFlatProcessRow(const TrackedProcess& process, FleetState state, const std::string& home, QWidget* parent = nullptr);
    KitText* projectText() const { return project_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitText* project_ = nullptr;
};

// An orphaned agent process with a Reap button (dimmed until the pointer is
// over the row) that asks first; only the confirmation's Reap calls `reap`.
class FleetOrphanRow : public QWidget {
    Q_OBJECT
public:
    FleetOrphanRow(const AgentOrphan& orphan, std::function<void()> reap, QWidget* parent = nullptr);
    VantryButton* reapButton() const { return reapButton_; }
    ConfirmationDialog* dialog() const { return dialog_; }
    bool hovering() const { return hovering_; }
    bool confirming() const { return dialog_ != nullptr; }
    double reapOpacity() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void confirm();
    AgentOrphan orphan_;
    std::function<void()> reap_;
    bool hovering_ = false;
    VantryButton* reapButton_;
    QGraphicsOpacityEffect* fade_;
    MotionScope* hover_;
    QPointer<ConfirmationDialog> dialog_;
};

// An installed tool that is not running: its kind's symbol, name and where it is.
class FleetInstalledRow : public QWidget {
    Q_OBJECT
public:
    explicit FleetInstalledRow(const InstalledAgent& agent, QWidget* parent = nullptr);
    static const char* kindSymbol(InstalledAgent::Kind kind);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// An instance in the split layout's sidebar, plain or selected.
class FleetSidebarRow : public QWidget {
    Q_OBJECT
public:
    FleetSidebarRow(const FleetInstance& instance, bool selected, const std::string& home, QWidget* parent = nullptr);
    const std::string& statusSymbol() const { return symbol_; }
    bool selected() const { return selected_; }
    static const char* symbolFor(FleetState state);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_;
    std::string symbol_;
};

}  // namespace vantry

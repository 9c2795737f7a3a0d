#pragma once

#include "ai/FleetPage.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QHBoxLayout;
class QVBoxLayout;

namespace vantry {

class AIState;
class LazyRows;
class ClearScrollArea;
class ModeStrip;
class ProcessState;

// What the fleet page is built over. `adopted` and `now` have this
// machine's behaviour when left empty (tests replace them).
struct FleetPageContext {
    AIState* ai = nullptr;            // required
    ProcessState* process = nullptr;  // required
    std::string home;
    std::uint32_t user = 0;  // the app's own user id
    std::function<bool(const TrackedProcess&, const std::vector<TrackedProcess>&)> adopted;
    std::function<Date()> now;
};

// The coding agents at work: a header card with the counts, today's usage
// and Reap all; a provider picker and a layout picker; the instances grouped
// with their children, flat by state, or as a sidebar and a detail; the
// orphans with their Reap, and the installed tools that are not running.
// Everything is derived from the process and AI states on each change;
// showing the page asks the AI service for fresh usage and installed tools;
// reaping goes to the process service of the environment (none: nothing ends).
class DesktopFleetView : public QWidget {
    Q_OBJECT
public:
    enum class Mode { grouped, flat, split };
    static QString modeTitle(Mode mode);

    explicit DesktopFleetView(FleetPageContext context, QWidget* parent = nullptr);

    const FleetPageData& data() const { return data_; }
    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    const std::optional<std::int32_t>& selected() const { return selected_; }
    void select(std::int32_t leadPid);
    const std::optional<std::string>& selectedProduct() const { return selectedProduct_; }
    void setSelectedProduct(std::optional<std::string> product);
    bool confirmingReapAll() const { return confirmReapAll_; }
    void askReapAll();
    void cancelReapAll();
    void reapAllOrphans(const std::vector<AgentOrphan>& orphans);
    void reapOrphan(const AgentOrphan& orphan);
    void prepareOnAppear();

    // Shown parts (tests).
    ModeStrip* providerPicker() const { return providerPicker_; }
    ModeStrip* layoutPicker() const { return layoutPicker_; }
    QWidget* header() const { return header_; }
    QWidget* content() const { return content_; }
    // What the split layout's detail shows: "instance", "orphans", "installed" or "placeholder".
    const std::string& splitDetail() const { return splitDetail_; }
    QString usageToolTip() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool stillOrphaned(const AgentOrphan& orphan) const;
    void rebuild();
    QWidget* buildHeader();
    QWidget* buildGrouped();
    QWidget* buildFlat();
    QWidget* buildSplit();
    QWidget* buildEmpty();
    QWidget* orphansCard();
    QWidget* installedCard();
    QWidget* instanceCard(const FleetInstance& instance, bool alwaysCost);

    FleetPageContext context_;
    FleetPageData data_;
    Mode mode_ = Mode::grouped;
    std::optional<std::int32_t> selected_;
    bool confirmReapAll_ = false;
    std::optional<std::string> selectedProduct_;
    std::string splitDetail_;
    QVBoxLayout* column_;
    QWidget* header_ = nullptr;
    QWidget* pickers_ = nullptr;
    ModeStrip* providerPicker_ = nullptr;
    ModeStrip* layoutPicker_ = nullptr;
    QWidget* content_ = nullptr;
    std::weak_ptr<LazyRows> lazyRows_;
    std::size_t lazyMade_ = 0;
};

}  // namespace vantry

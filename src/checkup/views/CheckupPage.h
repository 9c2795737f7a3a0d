#pragma once

#include "base/Dates.h"
#include "checkup/CheckupReport.h"
#include "checkup/views/CheckupActions.h"
#include "model/MaintenanceTask.h"
#include "platform/Log.h"
#include "ui/views/FollowsEnvironment.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;

namespace vantry {

class CheckupFooter;
class CheckupHeader;
class CheckupOptimizeSection;
class CheckupSection;
class CheckupServicing;
class CheckupStart;
class CheckupTriage;
class ClearScrollArea;
class DetailSheetPresenter;
class DiskScanState;
class DiskState;
class MaintenanceServicing;
class MaintenanceState;
class SettingsState;

// What the Checkup page reads and reaches around it; the main window fills
// it from the central model. A missing state reads as empty.
struct CheckupPageContext {
    MaintenanceState* maintenance = nullptr;
    DiskState* disk = nullptr;
    DiskScanState* diskScan = nullptr;
    // Its features switch the Network page on and off (a verb's button).
    SettingsState* settings = nullptr;
    CheckupActionsContext actions;
    // Tells the user something went wrong (an error toast).
    std::function<void(const std::string&)> showError;
    // Where to write the exported report, starting from the suggested file
    // name; none when the user cancels. A save dialog for plain text when empty.
    std::function<std::optional<QString>(QWidget* parent, const QString& suggestedName)> chooseExportPath;
    // This computer's name; the platform's when empty.
    std::function<std::string()> computerName;
    // The number of checks a checkup runs (the standard table's size).
    int checkCount = 0;
};

// The page of the main window's "Checkup" section. Before a checkup has made
// a report it shows the start panel (also the progress of a first run);
// after, the report: header and stat tiles, "Needs you" when there are
// findings, the Tune-up group, a section per category and the footer on the
// checks left out. The toolbar holds Export report (with a report), Run
// Checkup (off while a run is under way) and Optimize (when findings ask
// for a listed maintenance job; off while one runs). Any finding, row or card
// opens its detail sheet over the page. It reads the checkup service from
// the environment's services (without them it shows the idle start panel
// and its commands do nothing) and keeps only the result whose sheet is open.
class CheckupPage : public FollowsEnvironment<QWidget> {
    Q_OBJECT
public:
    explicit CheckupPage(CheckupPageContext context = {}, QWidget* parent = nullptr);
    ~CheckupPage() override;

    CheckupServicing* service() const { return service_; }
    const std::optional<CheckupReport>& shownReport() const { return shownReport_; }

    // The commands of the toolbar and the start panel.
    void runCheckup();
    void stopCheckup();
    void optimize();
    void exportReport();

    // The maintenance ids the report's tune-up steps ask for and the
    // maintenance list offers, in step order (an id twice when two findings
    // ask for it); whether one of them is running; the space a clean could free.
    std::vector<std::string> optimizeTaskIDs() const;
    bool isTuningUp() const;
    std::optional<std::string> freeableText() const;

    // The result whose sheet is open, and opening one (none closes it).
    const std::optional<CheckResult>& opened() const { return opened_; }
    void setOpened(std::optional<CheckResult> result);

    // The views shown now (null when not).
    CheckupStart* startPanel() const { return start_; }
    CheckupHeader* header() const { return header_; }
    CheckupTriage* triage() const { return triage_; }
    CheckupOptimizeSection* optimizeSection() const { return optimizeSection_; }
    const std::vector<CheckupSection*>& sections() const { return sections_; }
    CheckupFooter* footer() const { return footer_; }
    ClearScrollArea* scrollArea() const { return scroll_; }
    DetailSheetPresenter* presenter() const { return presenter_; }
    CheckupActions actions() const;

private slots:
    void render();

private:
    void watchServices() override;
    void showStart();
    void showReport(const CheckupReport& report);
    void applyChrome();
    const std::vector<MaintenanceTask>& tasks() const;
    std::string computerName() const;

    CheckupPageContext context_;
    CheckupServicing* service_ = nullptr;
    QPointer<QObject> source_;
    MaintenanceServicing* maintenanceService_ = nullptr;
    std::optional<CheckResult> opened_;
    std::optional<CheckupReport> shownReport_;
    std::string shownKey_;
    std::string chromeKey_;
    ClearScrollArea* scroll_;
    DetailSheetPresenter* presenter_;
    CheckupStart* start_ = nullptr;
    CheckupHeader* header_ = nullptr;
    CheckupTriage* triage_ = nullptr;
    CheckupOptimizeSection* optimizeSection_ = nullptr;
    std::vector<CheckupSection*> sections_;
    CheckupFooter* footer_ = nullptr;
    const Log log_{"checkup"};
};

}  // namespace vantry

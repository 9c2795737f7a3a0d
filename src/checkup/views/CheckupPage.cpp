#include "checkup/views/CheckupPage.h"

#include "base/SystemErrorText.h"

#include "checkup/CheckupPageWording.h"
#include "checkup/CheckupReportText.h"
#include "checkup/CheckupTuneUp.h"
#include "checkup/services/CheckupServicing.h"
#include "checkup/views/CheckupHeader.h"
#include "checkup/views/CheckupOptimizeSection.h"
#include "checkup/views/CheckupSection.h"
#include "checkup/views/CheckupSheet.h"
#include "checkup/views/CheckupStart.h"
#include "checkup/views/CheckupTriage.h"
#include "checkup/views/CheckupViewSupport.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskState.h"
#include "helper/services/MaintenanceServicing.h"
#include "helper/services/MaintenanceState.h"
#include "model/services/AppServices.h"
#include "model/services/SettingsState.h"
#include "platform/AtomicFile.h"
#include "platform/ComputerName.h"
#include "ui/DesignTokens.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/DetailSheet.h"
#include "ui/views/InkIcon.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitToolButton.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PillButton.h"
#include "ui/views/PrimaryPillButton.h"

#include <QCoro/QCoroTask>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace {

const std::vector<MaintenanceTask>& noTasks() {
    static const std::vector<MaintenanceTask> none;
    return none;
}

std::optional<QString> saveDialog(QWidget* parent, const QString& suggestedName) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setMimeTypeFilters({QStringLiteral("text/plain")});
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace

CheckupPage::CheckupPage(CheckupPageContext context, QWidget* parent)
    : FollowsEnvironment(parent), context_(std::move(context)), scroll_(new ClearScrollArea) {
    if (!context_.chooseExportPath) context_.chooseExportPath = saveDialog;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scroll_);

    Binding<std::optional<QString>> item{
        [this]() -> std::optional<QString> {
            if (!opened_) return std::nullopt;
            return qtext(opened_->id.rawValue);
        },
        [this](std::optional<QString> id) {
            if (!id) setOpened(std::nullopt);
        }};
    presenter_ = new DetailSheetPresenter(this, std::move(item), [this](const QString&) -> QWidget* {
        // The sheet keeps the copy it was opened with, whatever a later run reports.
        if (!opened_) return new QWidget;
        return new CheckupSheet(*opened_, actions());
    });

    if (context_.maintenance) {
        connect(context_.maintenance, &MaintenanceState::tasksChanged, this, &CheckupPage::render);
    }
    if (context_.settings) {
        connect(context_.settings, &SettingsState::featuresChanged, this, [this] {
            shownKey_.clear();
            render();
        });
    }
    if (context_.disk) connect(context_.disk, &DiskState::categoriesChanged, this, &CheckupPage::render);
    if (context_.diskScan) connect(context_.diskScan, &DiskScanState::resultsChanged, this, &CheckupPage::render);
    watchServices();
    render();
}

CheckupPage::~CheckupPage() = default;

void CheckupPage::watchServices() {
    const AppServices* services = KitEnvironment::of(this).services;
    maintenanceService_ = services ? services->maintenance : nullptr;
    CheckupServicing* service = services ? services->checkup : nullptr;
    if (service == service_) return;
    if (source_) disconnect(source_, nullptr, this, nullptr);
    service_ = service;
    source_ = service ? dynamic_cast<QObject*>(service) : nullptr;
    if (source_) {
        for (const char* signal : {SIGNAL(reportChanged()), SIGNAL(runningChanged()), SIGNAL(currentCategoryChanged()),
                                   SIGNAL(completedCountChanged()), SIGNAL(plannedCountChanged())}) {
            connect(source_, signal, this, SLOT(render()));
        }
    }
    // Another service is not a phase the user saw change: the panel is made
    // afresh rather than handed over.
    start_ = nullptr;
    shownKey_.clear();
    render();
}

CheckupActions CheckupPage::actions() const { return CheckupActions(context_.actions); }

const std::vector<MaintenanceTask>& CheckupPage::tasks() const {
    return context_.maintenance ? context_.maintenance->tasks() : noTasks();
}

std::string CheckupPage::computerName() const {
    return context_.computerName ? context_.computerName() : vantry::computerName();
}

std::vector<std::string> CheckupPage::optimizeTaskIDs() const {
    if (!service_ || !service_->report()) return {};
    return CheckupTuneUp::taskIDs(*service_->report(), tasks());
}

bool CheckupPage::isTuningUp() const {
    if (!service_ || !service_->report()) return false;
    return CheckupTuneUp::isTuningUp(*service_->report(), tasks());
}

std::optional<std::string> CheckupPage::freeableText() const {
    if (!context_.disk || !context_.diskScan) return std::nullopt;
    return CheckupPageWording::freeableText(context_.diskScan->lastScanned().has_value(), context_.disk->cleanableGB());
}

void CheckupPage::setOpened(std::optional<CheckResult> result) {
    opened_ = std::move(result);
    if (QWidget* content = scroll_->widget()) markOpenResult(content, opened_);
    presenter_->refresh();
}

// MARK: Commands

void CheckupPage::runCheckup() {
    const AppServices* services = KitEnvironment::of(this).services;
    if (!services || !services->checkup) return;
    // The run belongs to the service; the page keeps nothing of it.
    QCoro::connect(services->checkup->run(), this, [] {});
}

void CheckupPage::stopCheckup() {
    if (service_) service_->cancel();
}

void CheckupPage::optimize() {
    if (!maintenanceService_) return;
    maintenanceService_->run(optimizeTaskIDs());
}

void CheckupPage::exportReport() {
    if (!service_ || !service_->report()) return;
    const CheckupReport report = *service_->report();
    const std::string name = computerName();
    const std::string stamp = CheckupPageWording::exportStamp(report.ranAt);
    const QString suggested =
        qtext(CheckupReportText::exportFileName(name, CheckupPageWording::exportFileDate(report.ranAt)));
    const std::optional<QString> chosen = context_.chooseExportPath(this, suggested);
    if (!chosen || chosen->isEmpty()) return;
    const std::string text = CheckupReportText::exportText(report, name, stamp, actions().verbContext());
    // Written whole or not at all: a failed write leaves no part of a file.
    const auto written = writeFileAtomically(chosen->toStdString(), text, 0644);
    if (written) {
        log_.info("checkup report exported");
        return;
    }
    log_.error("checkup report export failed: {}", systemErrorText(written.error()));
    const QString folder = QFileInfo(*chosen).absolutePath();
    if (context_.showError) {
        context_.showError(tr("Could not save the report in %1.").arg(folder).toStdString());
    }
}

// MARK: Rendering

void CheckupPage::render() {
    const std::optional<CheckupReport> report = service_ ? service_->report() : std::nullopt;
    if (!report) {
        showStart();
    } else {
        // What the report column is drawn from; the same again changes nothing.
        std::string key = "report";
        for (const MaintenanceTask& task : tasks()) {
            key += "|" + task.id + ":" + std::to_string(static_cast<int>(task.status)) + ":" + task.message + ":" +
                   std::to_string(task.requiresAdmin);
        }
        key += "|" + freeableText().value_or("-");
        if (shownKey_ != key || shownReport_ != report) {
            shownKey_ = std::move(key);
            showReport(*report);
        }
    }
    applyChrome();
}

void CheckupPage::showStart() {
    CheckupStart::State state;
    state.checkCount = context_.checkCount;
    state.isRunning = service_ && service_->isRunning();
    state.category = service_ ? service_->currentCategory() : std::nullopt;
    state.completed = service_ ? service_->completedCount() : 0;
    state.planned = service_ ? service_->plannedCount() : 0;
    state.computerName = computerName();
    if (start_) {
        start_->setState(std::move(state));
        return;
    }
    header_ = nullptr;
    triage_ = nullptr;
    optimizeSection_ = nullptr;
    sections_.clear();
    footer_ = nullptr;
    shownReport_.reset();
    shownKey_.clear();
    start_ = new CheckupStart(
        std::move(state), [this] { runCheckup(); }, [this] { stopCheckup(); });
    scroll_->replaceContent(start_);
}

void CheckupPage::showReport(const CheckupReport& report) {
    start_ = nullptr;
    shownReport_ = report;
    const CheckupActions actions = this->actions();
    const CheckupOpened opened{[this] { return opened_; },
                               [this](std::optional<CheckResult> result) { setOpened(std::move(result)); }};

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);
    header_ = new CheckupHeader(report, static_cast<int>(optimizeTaskIDs().size()), freeableText());
    column->addWidget(header_);
    triage_ = nullptr;
    if (!report.findings().empty()) {
        triage_ = new CheckupTriage(report, actions, opened);
        column->addWidget(triage_);
    }
    optimizeSection_ = new CheckupOptimizeSection(report, tasks(), opened);
    column->addWidget(optimizeSection_);
    sections_.clear();
    for (CheckCategory category : report.categoriesWithResults()) {
        auto* section = new CheckupSection(category, report.resultsIn(category), actions, opened);
        sections_.push_back(section);
        column->addWidget(section);
    }
    footer_ = new CheckupFooter(report);
    column->addWidget(footer_);
    column->addStretch(1);
    markOpenResult(content, opened_);
    scroll_->replaceContent(content);
}

void CheckupPage::applyChrome() {
    const bool hasReport = service_ && service_->report();
    const bool running = service_ && service_->isRunning();
    const bool optimizable = !optimizeTaskIDs().empty();
    const bool tuning = isTuningUp();
    const std::string key = std::to_string(hasReport) + std::to_string(running) + std::to_string(optimizable) +
                            std::to_string(tuning) + std::to_string(service_ != nullptr);
    if (key == chromeKey_) return;
    chromeKey_ = key;

    std::optional<std::string> subtitle;
    if (!hasReport) subtitle = tr("Reads this computer and reports what it finds").toStdString();
    PageChromeSlots toolbar;
    toolbar.actions = [this, hasReport, running, optimizable, tuning]() -> QWidget* {
        auto* group = new QWidget;
        auto* row = new QHBoxLayout(group);
        row->setContentsMargins(0, 0, 0, 0);
        if (hasReport) {
            auto* share = new KitToolButton;
            share->setObjectName(QStringLiteral("exportReport"));
            share->setText(tr("Export report"));
            share->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            share->setAutoRaise(true);
            followInk(share, "square.and.arrow.up");
            share->setToolTip(tr("Writes everything this Checkup found to a text file."));
            connect(share, &QToolButton::clicked, this, [this] { exportReport(); });
            row->addWidget(share);
        }
        auto* run = new PillButton(tr("Run Checkup"), PillButton::Weight::outlined, Color(tokens::brand2), false,
                                   [this] { runCheckup(); });
        run->setObjectName(QStringLiteral("runCheckup"));
        run->setEnabled(!running);
        run->setToolTip(tr("Reads this computer and reports what it finds. Nothing is changed."));
        row->addWidget(run);
        if (optimizable) {
            auto* pill = new PrimaryPillButton(tr("Optimize"), PrimaryPillStyle::Size::bar, tokens::brand2,
                                               tokens::white, std::nullopt, false, [this] { optimize(); });
            pill->setObjectName(QStringLiteral("optimize"));
            pill->setEnabled(!tuning);
            pill->setToolTip(tr("Runs only the tune-up steps this Checkup found a reason for."));
            row->addWidget(pill);
        }
        return group;
    };
    pageChrome(this, subtitle, std::move(toolbar));
}

}  // namespace vantry

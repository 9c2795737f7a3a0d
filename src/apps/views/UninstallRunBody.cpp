#include "apps/views/UninstallRunBody.h"

#include "apps/UninstallReviewWording.h"
#include "apps/services/AppsServicing.h"
#include "apps/services/AppsState.h"
#include "apps/views/AppsPageParts.h"
#include "apps/views/UninstallRows.h"
#include "model/services/AppServices.h"
#include "model/services/FileActionsServicing.h"
#include "ui/DesignTokens.h"
#include "ui/ValueFormatting.h"
#include "ui/views/CapacityBar.h"
#include "ui/views/CapacityLegend.h"
#include "ui/views/KitText.h"
#include "ui/views/ReadoutRow.h"
#include "ui/views/ViewText.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace vantry {

using namespace AppsPageParts;

namespace {

Color noteTint(const std::string& id) {
    if (id == "failures") return tokens::redText;
    return tokens::inkMuted;
}

}  // namespace

UninstallRunBody::UninstallRunBody(AppsState& apps, UninstallReviewPlan plan, QWidget* parent)
    : QWidget(parent), apps_(apps), plan_(std::move(plan)) {
    const UninstallRun& run = apps_.uninstallRun();
    const bool finished = runFinished(run);
    auto* layout = column(this, 24, QMargins(24, 24, 24, 24));

    auto* header = new QWidget;
    auto* headerColumn = column(header, 20);
    auto* title = new QWidget;
    auto* titleRow = row(title, 12);
    titleRow->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    free_ = new KitText(viewText(formatByteCount(UninstallWording::runFreeNow(run))),
                        styleFont(TextStyle::largeTitle, FontWeight::semibold).monospacedDigits(), tokens::greenChipInk);
    titleRow->addWidget(free_);
    titleRow->addWidget(new KitText(tr("free"), styleFont(TextStyle::title2), tokens::greenChipInk));
    if (const auto line = UninstallWording::runTitleSubtitle(run)) {
        subtitle_ = new KitText(viewText(*line), styleFont(TextStyle::title3), tokens::inkMuted);
        titleRow->addWidget(subtitle_);
    }
    titleRow->addStretch();
    headerColumn->addWidget(title);

    auto* drive = new QWidget;
    auto* driveColumn = column(drive, 12);
    auto* labels = new QWidget;
    auto* labelRow = row(labels, 8);
    const auto gauge = run.drivePicture();
    labelRow->addWidget(new KitText(tr(UninstallWording::kDriveLabel), styleFont(TextStyle::callout, FontWeight::semibold),
                                    tokens::inkLabel));
    labelRow->addStretch();
    labelRow->addWidget(new KitText(viewText(formatByteCount(gauge.capacity)), styleFont(TextStyle::caption).monospacedDigits(),
                                    tokens::inkBody));
    driveColumn->addWidget(labels);
    const auto segments =
        uninstallDriveSegments(finished ? UninstallBarPhase::finished : UninstallBarPhase::removing,
                               UninstallWording::runReclaimLabel(run), "Available", gauge.capacity, gauge.free, gauge.segment);
    bar_ = new CapacityBar(segments, BarGeometry::CapacitySettings{18, 0, 2, 0}, CapacityBar::Track{},
                           viewText(UninstallWording::runDriveText(run)));
    driveColumn->addWidget(bar_);
    driveColumn->addWidget(new CapacityLegend(segments, CapacityLegend::Presentation::inlined, Qt::Horizontal, nullptr,
                                              {}, std::nullopt));
    headerColumn->addWidget(drive);
    layout->addWidget(header);

    auto* stages = new QWidget;
    auto* stageColumn = column(stages, 12);
    for (const auto& app : UninstallWording::runStageOrder(run)) {
        const auto found = run.stages.find(app.id);
        const UninstallStage stage = found == run.stages.end() ? UninstallStage::waiting() : found->second;
        const auto planned = run.plannedByApp.find(app.id);
        const std::int64_t bytes = planned == run.plannedByApp.end() ? app.bundleBytes : planned->second;
        const bool failed = stage.kind == UninstallStage::Kind::failed;
        const std::string id = app.id;
        QPointer self(this);
        std::function<void()> retry;
        if (failed && !run.isRunning) retry = [self, id] {
            if (self) self->retry(id);
        };
        std::function<void()> reveal;
        if (failed) reveal = [self, id] {
            if (self) self->reveal(id);
        };
        auto* card = new UninstallCard;
        auto* stageRow = new UninstallStageRow(app, stage, bytes, std::move(retry), std::move(reveal));
        rows_.push_back(stageRow);
        card->body()->addWidget(stageRow);
        stageColumn->addWidget(card);
    }
    layout->addWidget(stages);

    const auto noteList = UninstallWording::runNotes(run);
    if (!noteList.empty()) {
        auto* notes = new QWidget;
        auto* notesColumn = column(notes, 12);
        for (const auto& note : noteList) {
            auto* line = new ReadoutRow(note.symbol, noteTint(note.id), viewText(note.text),
                                        note.trailing ? std::optional(viewText(*note.trailing)) : std::nullopt);
            notes_.push_back(line);
            notesColumn->addWidget(line);
        }
        layout->addWidget(notes);
    }
    layout->addStretch();
}

void UninstallRunBody::retry(const std::string& appID) {
    const auto& installed = apps_.installed();
    const auto app = std::find_if(installed.begin(), installed.end(), [&](const InstalledApp& entry) { return entry.id == appID; });
    if (app == installed.end()) return;
    const auto paths = apps_.reviewSelection().selectedPaths(appID, plan_.items);
    AppServices* services = AppsPageParts::services(this);
    if (!services || !services->apps) return;
    services->apps->retryUninstall({*app}, {{appID, paths}}, plan_.disposal == DisposalPreference::permanent, {});
}

void UninstallRunBody::reveal(const std::string& appID) {
    AppServices* services = AppsPageParts::services(this);
    if (services && services->fileActions) services->fileActions->revealInFinder({appID});
}

}  // namespace vantry

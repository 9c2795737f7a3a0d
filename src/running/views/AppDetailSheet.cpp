#include "running/views/AppDetailSheet.h"
#include "ui/views/GraphicsEffects.h"

#include "apps/views/AppIconImage.h"
#include "model/services/AppServices.h"
#include "processes/services/ProcessServicing.h"
#include "processes/services/ProcessState.h"
#include "running/RunningApp.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/DetailSheetActions.h"
#include "ui/views/DetailSheetReadouts.h"
#include "ui/views/DetailSheetSlots.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"

#include <QGraphicsColorizeEffect>
#include <QVBoxLayout>

namespace vantry {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The app's icon at 40, drained of colour while the app is paused.
QWidget* sheetIcon(const std::string& bundlePath, bool paused) {
    auto* icon = new AppIconImage(bundlePath, 40);
    icon->setFixedSize(40, 40);
    if (paused) {
        auto* grey = new QGraphicsColorizeEffect(icon);
        grey->setColor(QColor(128, 128, 128));
        grey->setStrength(1);
        GraphicsEffects::attach(icon, grey);
    }
    return icon;
}

}  // namespace

AppDetailSheet::AppDetailSheet(std::string bundlePath, ProcessState& process, std::function<void()> seeEverything,
                               ProcessAppLookup desktopApp, QWidget* parent)
    : QWidget(parent),
      bundlePath_(std::move(bundlePath)),
      process_(process),
      seeEverything_(std::move(seeEverything)),
      desktopApp_(std::move(desktopApp)),
      column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    connect(&process_, &ProcessState::snapshotChanged, this, &AppDetailSheet::refresh);
    connect(&process_, &ProcessState::suspendedPidsChanged, this, &AppDetailSheet::refresh);
    refresh();
}

void AppDetailSheet::refresh() {
    auto reading = AppReading::gather(bundlePath_, process_.snapshot(), process_.suspendedPids(), desktopApp_);
    std::optional<AppDetailContent> content;
    if (reading) {
        const auto memory = AppStanding::byMemory(bundlePath_, process_.snapshot(), desktopApp_);
        const auto processor =
            reading->cpuSampled ? AppStanding::byProcessor(bundlePath_, process_.snapshot(), desktopApp_) : std::nullopt;
        content = AppDetailContent::compose(*reading, memory, processor);
    }
    if (body_ && reading == reading_ && content == content_) return;
    reading_ = std::move(reading);
    content_ = std::move(content);
    if (reading_ && !reading_->name.empty()) shownName_ = reading_->name;
    rebuild();
}

void AppDetailSheet::rebuild() {
    ChildSwap::retire(body_);
    actions_.clear();
    body_ = new QWidget(this);
    auto* stack = new QVBoxLayout(body_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    column_->addWidget(body_);

    if (!reading_ || !content_) {
        // Named as it was while it ran; a sheet opened after it left has
        // only its entry's path, whose name is its id.
        std::string name = shownName_.empty() ? runningAppName(bundlePath_) : shownName_;
        if (shownName_.empty() && name.ends_with(".desktop")) name.resize(name.size() - 8);
        stack->addWidget(new DetailSheetHero(qs(name), tr("This app is not running any more.")));
        stack->addStretch(1);
        return;
    }
    const AppDetailContent& content = *content_;
    stack->addWidget(new DetailSheetHeader(qs(content.eyebrow), sheetIcon(bundlePath_, reading_->isPaused),
                                           new DetailSheetHero(qs(content.title), qs(content.headline))));

    auto* rows = new QWidget;
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(0);
    for (std::size_t i = 0; i < content.readings.size(); ++i) {
        const auto& reading = content.readings[i];
        std::optional<DetailSheetGauge> gauge;
        if (reading.standing) {
            gauge = DetailSheetGauge{DetailSheetGauge::Standing{reading.standing->position, reading.standing->total}};
        } else if (reading.count) {
            gauge = DetailSheetGauge{DetailSheetGauge::Count{*reading.count}};
        }
        rowsColumn->addWidget(new DetailSheetRow(qs(reading.label), qs(reading.value), qs(reading.detail), gauge,
                                                 tokens::violet, DetailSheetRow::Emphasis::plain,
                                                 i + 1 < content.readings.size()));
    }
    stack->addWidget(new DetailSheetSection(tr("Right now"), rows));

    auto* actions = new QWidget;
    auto* actionsColumn = new QVBoxLayout(actions);
    actionsColumn->setContentsMargins(0, 0, 0, 0);
    actionsColumn->setSpacing(12);
    for (const auto& action : content.actions) {
        using Kind = AppDetailContent::Action::Kind;
        const bool quit = action.kind == Kind::quit;
        // Quitting is held to confirm; pausing and resuming take a press.
        auto* control = new DetailSheetAction(qs(action.label), qs(action.outcome),
                                              quit ? std::optional(ButtonRole::destructive) : std::nullopt, quit,
                                              [this, kind = action.kind] { perform(kind); });
        actions_ << control;
        actionsColumn->addWidget(control);
    }
    stack->addWidget(new DetailSheetSection(tr("What you can do"), actions));
    stack->addWidget(new DetailSheetNote(tr("About this app"), qs(content.about)));
    stack->addWidget(new DetailSheetProvenance(qs(content.provenance)));
    stack->addWidget(new DetailSheetLink(tr("See everything running"), [this] {
        if (seeEverything_) seeEverything_();
    }));
    stack->addStretch(1);
}

void AppDetailSheet::perform(AppDetailContent::Action::Kind kind) {
    if (!reading_) return;
    const AppServices* services = KitEnvironment::of(this).services;
    ProcessServicing* processes = services ? services->processes : nullptr;
    if (!processes) return;
    using Kind = AppDetailContent::Action::Kind;
    switch (kind) {
        case Kind::resume: processes->resume(reading_->tokens(reading_->pausedPids)); break;
        case Kind::pause: processes->pause(reading_->tokens(reading_->pausablePids)); break;
        case Kind::quit:
            processes->quitApp(reading_->name, false, reading_->bundlePath, reading_->tokens(reading_->quittablePids));
            break;
    }
}

}  // namespace vantry

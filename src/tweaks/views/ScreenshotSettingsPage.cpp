#include "tweaks/views/ScreenshotSettingsPage.h"

#include "model/services/AppServices.h"
#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/SystemTweakWording.h"
#include "tweaks/services/ScreenshotPipelineService.h"
#include "tweaks/services/ScreenshotPipelineServicing.h"
#include "tweaks/views/SystemGroupPage.h"
#include "tweaks/views/SystemFormParts.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/views/KitChoiceButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/OutlineButton.h"
#include "ui/views/PageChrome.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

namespace {

ScreenshotPipelineServicing* screenshotsOf(const QWidget* widget) {
    if (!widget) return nullptr;
    AppServices* services = KitEnvironment::of(widget).services;
    return services ? services->screenshots : nullptr;
}

QString measurementOf(const std::optional<ProbeOutcome>& probe) {
    if (!probe) return {};
    if (probe->isMeasured()) return QString::fromStdString(formatMilliseconds(*probe->milliseconds));
    using Case = ProbeUnavailableReason::Case;
    switch (probe->reason.value) {
        case Case::failed: return QStringLiteral("Couldn't measure \u2014 ") + QString::fromStdString(probe->reason.text);
        case Case::directoryMissing: return QStringLiteral("Folder is missing");
        case Case::notPermitted: return QStringLiteral("No permission to write here");
    }
    return {};
}

}  // namespace

ScreenshotGroupView::ScreenshotGroupView(const ScreenshotConfiguration& configuration,
                                         const ScreenshotSettingKeys& keys,
                                         const std::optional<ScreenshotDestination>& destination,
                                         const std::optional<ProbeOutcome>& probe, const std::string& defaultFolder,
                                         bool busy, Callbacks callbacks, const QString& query, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const bool showsDestination = systemRowMatches(QStringLiteral("Destination"), "location", query);
    const bool showsFormat = keys.format && systemRowMatches(QStringLiteral("Format"), "type", query);
    if (!showsDestination && !showsFormat) return;
    const std::string format = configuration.format.value_or("png");
    // The example is the name the capture tool here writes; none is shown without one.
    const auto example = ScreenshotConfiguration::sampleName(configuration.tool, format);
    auto* section = new SystemFormSection(QStringLiteral("Saving"),
                                          example ? std::optional(QStringLiteral("Example: ") +
                                                                  QString::fromStdString(*example))
                                                  : std::nullopt);
    // Under each title, the desktop's setting it edits, by the name the tweak
    // table gives it: the domain and key are data, never words on screen.
    auto keyLine = [this](std::string_view key, const QString& more = {}) {
        const std::string_view title = DesktopTweakKeys::titleOf(ScreenshotPipelineService::kDomain, key);
        auto* line = new KitText(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())) + more,
                                 styleFont(TextStyle::caption), tokens::inkMuted);
        keyLines_.push_back(line);
        return line;
    };

    folder_ = QString::fromStdString(destination ? destination->path : configuration.location.value_or(defaultFolder));
    if (showsDestination) {
        auto* row = new QWidget;
        auto* lines = new QVBoxLayout(row);
        lines->setContentsMargins(16, 10, 16, 10);
        lines->setSpacing(4);
        lines->addWidget(new KitText(QStringLiteral("Destination"), styleFont(TextStyle::body), tokens::inkLabel));
        lines->addWidget(keyLine("location", configuration.location ? QString()
                                                                     : QStringLiteral(" \u00B7 unset (the desktop's default)")));
        auto* first = new QHBoxLayout;
        first->setSpacing(8);
        auto* folder = new KitText(folder_, FontSpec{13, FontWeight::regular, FontDesign::monospaced}, tokens::inkLabel);
        folder->setElideMode(Qt::ElideMiddle);
        first->addWidget(folder, 1);
        const bool slow = probe && probe->isMeasured() && *probe->milliseconds > 250.0;
        measurement_ = new KitText(measurementOf(probe),
                                   probe && probe->isMeasured()
                                       ? FontSpec{10, FontWeight::semibold, FontDesign::monospaced}
                                       : styleFont(TextStyle::caption),
                                   slow ? tokens::amberText : tokens::inkMuted);
        first->addWidget(measurement_);
        lines->addLayout(first);
        if (keys.location) {
            auto* buttons = new QHBoxLayout;
            buttons->setSpacing(8);
            auto* choose = new OutlineButton(QStringLiteral("Choose\u2026"), tokens::inkLabel, callbacks.onChoose);
            choose->setEnabled(!busy);
            buttons->addWidget(choose);
            if (configuration.location) {
                auto* reset =
                    new OutlineButton(QStringLiteral("Reset to system default"), tokens::inkLabel, callbacks.onReset);
                reset->setEnabled(!busy);
                buttons->addWidget(reset);
            }
            buttons->addStretch(1);
            lines->addLayout(buttons);
        }
        section->addRow(row);
    }

    if (showsFormat) {
        auto* formatRow = new QWidget;
        auto* line = new QHBoxLayout(formatRow);
        line->setContentsMargins(16, 10, 16, 10);
        auto* label = new QVBoxLayout;
        label->setSpacing(2);
        label->addWidget(new KitText(QStringLiteral("Format"), styleFont(TextStyle::body), tokens::inkLabel));
        label->addWidget(keyLine("type"));
        line->addLayout(label, 1);
        picker_ = new KitChoiceButton;
        picker_->setAccessibleName(QStringLiteral("Format"));
        picker_->addItem(QStringLiteral("PNG (system default)"), QString());
        picker_->addItem(QStringLiteral("PNG \u2014 Lossless \u2014 safest for sharing"), QStringLiteral("png"));
        picker_->addItem(QStringLiteral("JPEG \u2014 Smaller, lossy"), QStringLiteral("jpg"));
        picker_->addItem(QStringLiteral("TIFF"), QStringLiteral("tiff"));
        picker_->setCurrentIndex(
            configuration.format ? picker_->findData(QString::fromStdString(*configuration.format)) : 0);
        picker_->setEnabled(!busy);
        connect(picker_, &KitChoiceButton::activated, this, [this, onSet = callbacks.onSetFormat](int index) {
            const QString id = picker_->itemData(index).toString();
            if (onSet) onSet(id.isEmpty() ? std::nullopt : std::optional(id.toStdString()));
        });
        line->addWidget(picker_);
        section->addRow(formatRow);
    }
    section_ = section;
    column->addWidget(section);
}

QString ScreenshotGroupView::measurementText() const { return measurement_ ? measurement_->text() : QString(); }

ScreenshotSettingsPage::ScreenshotSettingsPage(QWidget* parent) : QWidget(parent) {
    column_ = systemPageColumn(this);
    QPointer<ScreenshotSettingsPage> self(this);
    pageChrome(this, "Where captures are saved, and what they're called",
               Binding<QString>{[self] { return self ? self->query_ : QString(); },
                                [self](QString text) {
                                    if (self) self->setQuery(std::move(text));
                                }},
               SystemTweakWording::searchPrompt, PageChromeSlots{});
    PageChrome::of(this)->setTitle("Screenshots");
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) refresh();
    });
    rebuild();
}

void ScreenshotSettingsPage::setQuery(const QString& query) {
    if (query == query_) return;
    query_ = query;
    rebuild();
}

void ScreenshotSettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

std::vector<ScreenshotFinding> ScreenshotSettingsPage::findings() const {
    ScreenshotFindingInput input;
    input.configuration = configuration_;
    input.isUbiquitous = destination_ && destination_->isUbiquitous;
    if (probe_ && probe_->isMeasured()) input.writeMilliseconds = probe_->milliseconds;
    if (destination_) input.itemCount = destination_->fileCount;
    input.shadowSettingExists = keys_.shadow;
    return ScreenshotFinding::diagnose(input);
}

void ScreenshotSettingsPage::rebuild() {
    QPointer<ScreenshotSettingsPage> self(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    verdict_ = new ScreenshotVerdictView(
        {findings(), probe_, measuring_, fixing_, steps_, verification_, keys_.location},
        [self] { if (self) self->startCheck(); }, [self] { if (self) self->startFix(); });
    column->addWidget(verdict_);
    auto* services = screenshotsOf(this);
    ScreenshotGroupView::Callbacks callbacks;
    callbacks.onChoose = [self] {
        if (!self) return;
        const QString chosen = QFileDialog::getExistingDirectory(self, QStringLiteral("Choose"));
        if (!chosen.isEmpty()) self->setLocation(chosen.toStdString());
    };
    callbacks.onReset = [self] { if (self) self->setLocation(std::nullopt); };
    callbacks.onSetFormat = [self](std::optional<std::string> format) { if (self) self->setFormat(std::move(format)); };
    group_ = new ScreenshotGroupView(configuration_, keys_, destination_, probe_,
                                     services ? services->defaultFolder() : std::string(), inFlight_ > 0, callbacks,
                                     query_);
    column->addWidget(group_);
    column->addStretch(1);
    replaceInColumn(column_, content_, content);
}

void ScreenshotSettingsPage::refresh() {
    if (!screenshotsOf(this)) return;
    runRefresh(QPointer<ScreenshotSettingsPage>(this));
}

QCoro::Task<> ScreenshotSettingsPage::runRefresh(QPointer<ScreenshotSettingsPage> self) {
    const int ticket = ++self->refreshes_;
    auto* service = screenshotsOf(self);
    auto asking = service->availableSettings();
    auto keys = co_await asking;
    if (!(service = screenshotsOf(self))) co_return;
    auto reading = service->configuration();
    auto configuration = co_await reading;
    if (!(service = screenshotsOf(self))) co_return;
    auto resolving = service->destination(configuration);
    auto destination = co_await resolving;
    // An older read that finishes late is not shown over a newer one.
    if (!self || ticket != self->refreshes_) co_return;
    self->keys_ = keys;
    self->configuration_ = configuration;
    self->destination_ = destination;
    self->probe_.reset();
    self->rebuild();
    if (self->onRefreshed) self->onRefreshed();
}

void ScreenshotSettingsPage::startCheck() {
    if (!screenshotsOf(this) || measuring_) return;
    measuring_ = true;
    rebuild();
    runCheck(QPointer<ScreenshotSettingsPage>(this));
}

QCoro::Task<> ScreenshotSettingsPage::runCheck(QPointer<ScreenshotSettingsPage> self) {
    auto measuring = screenshotsOf(self)->measure(3);
    auto outcome = co_await measuring;
    if (!self) co_return;
    self->probe_ = outcome;
    self->measuring_ = false;
    self->rebuild();
}

void ScreenshotSettingsPage::startFix() {
    if (!screenshotsOf(this) || fixing_) return;
    fixing_ = true;
    verification_.reset();
    rebuild();
    runFix(QPointer<ScreenshotSettingsPage>(this));
}

QCoro::Task<> ScreenshotSettingsPage::runFix(QPointer<ScreenshotSettingsPage> self) {
    auto* service = screenshotsOf(self);
    ScreenshotFixRequest request;
    request.configuration = self->configuration_;
    request.path = self->destination_ ? self->destination_->path
                                      : self->configuration_.location.value_or(service->defaultFolder());
    request.isUbiquitous = self->destination_ && self->destination_->isUbiquitous;
    if (self->probe_) request.before = *self->probe_;
    if (self->destination_) request.fileCount = self->destination_->fileCount;
    request.findings = self->findings();
    const auto before = self->probe_;
    auto fixing = service->fix(request, service->defaultFolder());
    auto steps = co_await fixing;
    if (!self || !(service = screenshotsOf(self))) co_return;
    self->steps_ = steps;
    if (!steps.empty() && before && before->isMeasured()) {
        auto verifying = service->verify(*before, 3);
        auto verification = co_await verifying;
        if (!self) co_return;
        self->verification_ = verification;
    }
    auto refreshing = runRefresh(self);
    co_await refreshing;
    if (!self) co_return;
    // The verdict keeps the measurement from before the fix.
    self->probe_ = before;
    self->fixing_ = false;
    self->rebuild();
}

void ScreenshotSettingsPage::setLocation(std::optional<std::string> folder) {
    if (!screenshotsOf(this)) return;
    ++inFlight_;
    rebuild();
    runWrite(QPointer<ScreenshotSettingsPage>(this), true, std::move(folder));
}

void ScreenshotSettingsPage::setFormat(std::optional<std::string> format) {
    if (!screenshotsOf(this)) return;
    ++inFlight_;
    rebuild();
    runWrite(QPointer<ScreenshotSettingsPage>(this), false, std::move(format));
}

QCoro::Task<> ScreenshotSettingsPage::runWrite(QPointer<ScreenshotSettingsPage> self, bool location,
                                               std::optional<std::string> value) {
    auto* service = screenshotsOf(self);
    auto writing = location ? service->setLocation(std::move(value)) : service->setFormat(std::move(value));
    co_await writing;
    if (!self) co_return;
    auto refreshing = runRefresh(self);
    co_await refreshing;
    if (!self) co_return;
    --self->inFlight_;
    self->rebuild();
}

}  // namespace vantry

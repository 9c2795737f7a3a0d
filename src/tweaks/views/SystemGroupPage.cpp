#include "tweaks/views/SystemGroupPage.h"

#include "model/services/AppServices.h"
#include "tweaks/services/SystemTweakServicing.h"
#include "ui/views/KitEnvironment.h"

#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/SystemFinding.h"
#include "tweaks/SystemTweakWording.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/views/KitText.h"
#include "ui/views/PageChrome.h"
#include "ui/views/ToggleSwitch.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

SystemSwitchRow systemSwitchRow(const std::string& title, const std::string& caption, bool on, bool enabled,
                                std::function<void(bool)> onToggle) {
    SystemSwitchRow made;
    made.toggle = new ToggleSwitch(Binding<bool>{[on] { return on; }, [onToggle](bool next) {
                                                     if (onToggle) onToggle(next);
                                                 }});
    made.toggle->setAccessibleName(systemText(title));
    made.toggle->setEnabled(enabled);
    auto* texts = new QWidget;
    auto* lines = new QVBoxLayout(texts);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(new KitText(systemText(title), styleFont(TextStyle::body), tokens::inkLabel));
    lines->addWidget(new KitText(systemText(caption), styleFont(TextStyle::caption), tokens::inkMuted));
    made.row = new QWidget;
    auto* line = new QHBoxLayout(made.row);
    line->setContentsMargins(16, 10, 16, 10);
    line->setSpacing(12);
    line->addWidget(texts, 1);
    line->addWidget(made.toggle, 0, Qt::AlignVCenter);
    return made;
}

bool systemRowMatches(const QString& title, const std::string& key, const QString& query) {
    if (query.isEmpty()) return true;
    const QString needle = query.toLower();
    return title.toLower().contains(needle) || QString::fromStdString(key).toLower().contains(needle);
}

SystemGroupPage::SystemGroupPage(SystemToast showToast, const std::string& subtitle, SystemGroup group,
                                 QWidget* parent)
    : QWidget(parent), showToast_(std::move(showToast)) {
    column_ = systemPageColumn(this);
    QPointer<SystemGroupPage> self(this);
    pageChrome(this, subtitle,
               Binding<QString>{[self] { return self ? self->query_ : QString(); },
                                [self](QString text) {
                                    if (self) self->setQuery(text);
                                }},
               SystemTweakWording::searchPrompt, {});
    PageChrome::of(this)->setTitle(std::string(systemGroupLabel(group)));
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) reload();
    });
}

void SystemGroupPage::setQuery(const QString& query) {
    if (query == query_) return;
    query_ = query;
    rebuild();
}

void SystemGroupPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A key the desktop changes while the page is up shows as it is.
    if (!following_) {
        if (AppServices* services = KitEnvironment::of(this).services; services && services->systemTweaks) {
            following_ = true;
            services->systemTweaks->followDesktop(this, [this] { reload(); });
        }
    }
    reload();
}

void SystemGroupPage::reload() {
    if (!hasService()) return;
    runReload(QPointer<SystemGroupPage>(this));
}

QCoro::Task<> SystemGroupPage::runReload(QPointer<SystemGroupPage> self) {
    if (!self || !self->hasService()) co_return;
    auto reading = self->read();
    auto store = co_await reading;
    // The page may have gone while the desktop was asked.
    if (!self || !store) co_return;
    store(*self);
    self->rebuild();
    emit self->reloaded();
}

void SystemGroupPage::perform(std::function<QCoro::Task<TweakOutcome>()> write, std::string_view domain,
                              std::string_view key) {
    if (!hasService()) return;
    ++inFlight_;
    rebuild();
    runPerform(QPointer<SystemGroupPage>(this), std::move(write), DesktopTweakKeys::nameOnScreen(domain, key));
}

QCoro::Task<> SystemGroupPage::runPerform(QPointer<SystemGroupPage> self,
                                          std::function<QCoro::Task<TweakOutcome>()> write, std::string key) {
    auto writing = write();
    const TweakOutcome outcome = co_await writing;
    if (!self) co_return;
    if (outcome != TweakOutcome::applied && self->showToast_)
        self->showToast_(tweakFailureMessage(outcome, key), ToastStyle::error, std::nullopt);
    auto reading = runReload(self);
    co_await reading;
    if (!self) co_return;
    --self->inFlight_;
    self->rebuild();
}

}  // namespace vantry

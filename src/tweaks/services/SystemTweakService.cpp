#include "tweaks/services/SystemTweakService.h"

#include <QCoro/QCoroFuture>

#include <optional>

namespace vantry {

SystemTweakService::SystemTweakService(std::shared_ptr<PreferenceDomainWriting> prefs,
                                       std::shared_ptr<SystemLedgerStoring> store)
    : ledger_(std::make_shared<SystemTweakLedger>(std::move(prefs), std::move(store))) {
    // One thread: operations run whole and in the order they were asked.
    serial_.setMaxThreadCount(1);
}

SystemTweakService::~SystemTweakService() { serial_.waitForDone(); }

QCoro::Task<TweakOutcome> SystemTweakService::apply(std::vector<PreferenceChange> changes, std::string domain) {
    auto ledger = ledger_;
    auto future = QtConcurrent::run(&serial_, [ledger, changes = std::move(changes), domain = std::move(domain)] {
        return ledger->apply(changes, domain);
    });
    const TweakOutcome outcome = co_await future;
    ledgerChanged();
    co_return outcome;
}

QCoro::Task<bool> SystemTweakService::revert(PreferenceLedgerEntry entry) {
    auto ledger = ledger_;
    auto future = QtConcurrent::run(&serial_, [ledger, entry = std::move(entry)] { return ledger->revert(entry); });
    const bool reverted = co_await future;
    ledgerChanged();
    co_return reverted;
}

QCoro::Task<RestoreCounts> SystemTweakService::restoreAll() {
    auto ledger = ledger_;
    auto future = QtConcurrent::run(&serial_, [ledger] { return ledger->restoreAll(); });
    const RestoreCounts counts = co_await future;
    ledgerChanged();
    co_return counts;
}

void SystemTweakService::watchDesktop(QDBusConnection bus, std::string configHome) {
    if (watch_) return;
    auto ledger = ledger_;
    // On the serial lane, after any write still running.
    auto readAgain = [this, ledger](DesktopKeyWatch::Keys keys) -> QCoro::Task<bool> {
        auto future = QtConcurrent::run(&serial_, [ledger, keys = std::move(keys)] {
            bool shown = false;
            for (const auto& [domain, key] : keys) {
                const auto read = ledger->readPutBack(domain, key);
                shown = shown || read.changed || read.putBack;
            }
            return shown;
        });
        co_return co_await future;
    };
    watch_ = std::make_unique<DesktopKeyWatch>(ledger_, std::move(readAgain), std::move(bus), std::move(configHome));
}

void SystemTweakService::ledgerChanged() {
    if (watch_) watch_->follow();
}

void SystemTweakService::followDesktop(QObject* receiver, std::function<void()> changed) {
    if (!watch_ || !receiver || !changed) return;
    QObject::connect(watch_.get(), &DesktopKeyWatch::changed, receiver, std::move(changed));
}

QCoro::Task<> SystemTweakService::hydrate() {
    if (ledger_->isLoaded()) co_return;
    auto ledger = ledger_;
    const Log log = log_;  // the service may be gone when the load comes back
    // Nothing comes back when the service went before the load began: an
    // empty ledger adopted then would hide the entries on disk.
    auto pending = offMain_.run(QualityOfService::userInitiated,
                                [ledger] { return std::optional(ledger->store().load()); });
    auto loaded = co_await pending;
    if (!loaded) co_return;
    const auto count = static_cast<long>(loaded->size());
    // An operation that loaded the ledger meanwhile keeps its own.
    if (ledger->adopt(std::move(*loaded))) log.debug("system ledger hydrated: {} entries", pub(count));
}

}  // namespace vantry

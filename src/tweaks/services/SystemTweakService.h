#pragma once

#include "base/services/OwnedWork.h"

#include "base/services/BackgroundLane.h"
#include "platform/Log.h"
#include "tweaks/SystemTweakLedger.h"
#include "tweaks/services/DesktopKeyWatch.h"
#include "tweaks/services/SystemTweakServicing.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <type_traits>

namespace vantry {

// The tweak service on the main thread: every operation of the ledger and
// every read of the area services runs on one serial lane of its own, in
// the order asked, and its result comes back to the awaiting coroutine.
class SystemTweakService final : public SystemTweakServicing {
public:
    SystemTweakService(std::shared_ptr<PreferenceDomainWriting> prefs, std::shared_ptr<SystemLedgerStoring> store);
    ~SystemTweakService() override;

    std::vector<PreferenceLedgerEntry> entries() override { return ledger_->entries(); }
    QCoro::Task<TweakOutcome> apply(std::vector<PreferenceChange> changes, std::string domain) override;
    QCoro::Task<bool> revert(PreferenceLedgerEntry entry) override;
    QCoro::Task<RestoreCounts> restoreAll() override;
    void followDesktop(QObject* receiver, std::function<void()> changed) override;
    // Loads the ledger off the main thread once, at launch.
    QCoro::Task<> hydrate();
    // Follows the keys of the ledger as the desktop changes them (dconf on
    // `bus`, KDE's files under `configHome`), from the next change of the
    // ledger or its load on. Once.
    void watchDesktop(QDBusConnection bus, std::string configHome);
    DesktopKeyWatch* desktopWatch() const { return watch_.get(); }

    const std::shared_ptr<SystemTweakLedger>& ledger() const { return ledger_; }

    // Runs `work(store)` on the serial lane, between the ledger's operations.
    template <class Work>
    auto perform(Work work) -> QCoro::Task<std::invoke_result_t<Work&, PreferenceDomainWriting&>> {
        auto ledger = ledger_;
        auto future = QtConcurrent::run(&serial_, [ledger, work = std::move(work)]() mutable {
            return ledger->perform(work);
        });
        co_return co_await future;
    }

    // The same from a thread other than the main one, waiting for the turn.
    template <class Work>
    auto performNow(Work work) -> std::invoke_result_t<Work&, PreferenceDomainWriting&> {
        auto ledger = ledger_;
        return QtConcurrent::run(&serial_, [ledger, &work] { return ledger->perform(work); }).result();
    }

private:
    // The ledger's keys changed (a write, a revert, its load): the watch takes them.
    void ledgerChanged();

    std::shared_ptr<SystemTweakLedger> ledger_;
    std::unique_ptr<DesktopKeyWatch> watch_;
    Log log_{"system-tweaks"};
    QThreadPool serial_;
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry

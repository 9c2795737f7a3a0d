#pragma once

#include "tweaks/SystemTweakLedger.h"

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QSocketNotifier;

namespace vantry {

// Follows the desktop keys Vantry changed, as the desktop tells of a change:
// a gsettings key by dconf's Notify on the session bus (what GSettings'
// changed signal comes from), a KDE key by inotify on its config file. A
// key told of is read again by `readAgain`: one that no longer holds what
// Vantry wrote has its ledger entry marked put back by the desktop (and
// unmarked when it holds it again), and `changed` tells the pages, which
// read again. Every other key the System pages show is followed too: a
// change to one, by any writer, tells the pages at once (nothing of the
// ledger's to mark). Main thread.
class DesktopKeyWatch : public QObject {
    Q_OBJECT
public:
    // The (domain, key) pairs told of, read again where the ledger's writes
    // run (after any still running); true when a page should show it.
    using Keys = std::vector<std::pair<std::string, std::string>>;
    using ReadAgain = std::function<QCoro::Task<bool>(Keys)>;
    // `configHome`: where KDE keeps its files ($XDG_CONFIG_HOME).
    DesktopKeyWatch(std::shared_ptr<SystemTweakLedger> ledger, ReadAgain readAgain, QDBusConnection bus,
                    std::string configHome, QObject* parent = nullptr);
    ~DesktopKeyWatch() override;

    // Takes the keys the ledger holds now (after a write, a revert, a load).
    void follow();

signals:
    // A key Vantry changed was read again after the desktop told of a change,
    // or another key the pages show was changed.
    void changed();
    // One reading of told keys ended (for tests), whether or not a mark changed.
    void checked();

private slots:
    void dconfNotified(const QString& prefix, const QStringList& paths, const QString& tag);

private:
    using Key = std::pair<std::string, std::string>;
    void followOnce();
    void readFileEvents();
    static QCoro::Task<> recheck(QPointer<DesktopKeyWatch> self, Keys keys);

    std::shared_ptr<SystemTweakLedger> ledger_;
    ReadAgain readAgain_;
    QDBusConnection bus_;
    std::string configHome_;
    // dconf path → the ledger's key there; KDE file name → its keys.
    std::map<std::string, Key> dconfKeys_;
    std::map<std::string, std::vector<Key>> kdeFiles_;
    // Where the pages' other keys live: dconf paths, KDE file names.
    std::set<std::string> shownPaths_;
    std::set<std::string> shownFiles_;
    bool followed_ = false;
    int inotify_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace vantry

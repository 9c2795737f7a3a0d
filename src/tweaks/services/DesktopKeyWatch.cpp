#include "tweaks/services/DesktopKeyWatch.h"

#include "tweaks/DesktopSettingsStore.h"
#include "tweaks/DesktopTweakKeys.h"

#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <set>

namespace vantry {

namespace {

const QString kWriterPath = QStringLiteral("/ca/desrt/dconf/Writer/user");
const QString kWriterInterface = QStringLiteral("ca.desrt.dconf.Writer");

// Whether dconf's Notify of `paths` under `prefix` names `path`: "" stands
// for the prefix itself, and a prefix or path ending in "/" for all below it.
bool named(const std::string& prefix, const QStringList& paths, const std::string& path) {
    if (paths.isEmpty()) return path == prefix || (prefix.ends_with('/') && path.starts_with(prefix));
    for (const QString& changed : paths) {
        const std::string full = prefix + changed.toStdString();
        if (full == path || (full.ends_with('/') && path.starts_with(full))) return true;
    }
    return false;
}

}  // namespace

DesktopKeyWatch::DesktopKeyWatch(std::shared_ptr<SystemTweakLedger> ledger, ReadAgain readAgain, QDBusConnection bus,
                                 std::string configHome, QObject* parent)
    : QObject(parent),
      ledger_(std::move(ledger)),
      readAgain_(std::move(readAgain)),
      bus_(std::move(bus)),
      configHome_(std::move(configHome)) {
    for (const DesktopTweakKey& row : DesktopTweakKeys::all()) {
        auto place = DesktopSettingsStore::placeOf(std::string(row.desktopDomain), std::string(row.desktopKey));
        if (!place) continue;
        (place->kind == DesktopSettingsStore::KeyPlace::Kind::dconf ? shownPaths_ : shownFiles_).insert(place->where);
    }
    // dconf tells every write on the session bus, from any writer.
    if (bus_.isConnected()) {
        bus_.connect(QString(), kWriterPath, kWriterInterface, QStringLiteral("Notify"), this,
                     SLOT(dconfNotified(QString, QStringList, QString)));
    }
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ >= 0) {
        notifier_ = new QSocketNotifier(inotify_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &DesktopKeyWatch::readFileEvents);
        // KDE's tools replace a file by renaming a new one into place: the folder is watched.
        ::inotify_add_watch(inotify_, configHome_.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_ONLYDIR);
    }
}

DesktopKeyWatch::~DesktopKeyWatch() {
    if (inotify_ >= 0) ::close(inotify_);
}

void DesktopKeyWatch::followOnce() {
    // The keys of a ledger loaded at launch, taken at the first change told.
    if (!followed_ && ledger_->isLoaded()) follow();
}

void DesktopKeyWatch::follow() {
    followed_ = true;
    dconfKeys_.clear();
    kdeFiles_.clear();
    for (const auto& entry : ledger_->entries()) {
        auto place = DesktopSettingsStore::placeOf(entry.domain, entry.key);
        if (!place) continue;
        if (place->kind == DesktopSettingsStore::KeyPlace::Kind::dconf)
            dconfKeys_[place->where] = {entry.domain, entry.key};
        else
            kdeFiles_[place->where].push_back({entry.domain, entry.key});
    }
}

void DesktopKeyWatch::dconfNotified(const QString& prefix, const QStringList& paths, const QString&) {
    followOnce();
    Keys told;
    const std::string base = prefix.toStdString();
    for (const auto& [path, key] : dconfKeys_)
        if (named(base, paths, path)) told.push_back(key);
    // A key only shown: the pages read it again, nothing to mark.
    const bool shown = std::ranges::any_of(shownPaths_, [&](const std::string& path) {
        return !dconfKeys_.contains(path) && named(base, paths, path);
    });
    if (shown) emit changed();
    if (!told.empty()) recheck(QPointer(this), std::move(told));
}

void DesktopKeyWatch::readFileEvents() {
    std::set<std::string> files;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = ::read(inotify_, buffer, sizeof buffer);
        if (length <= 0) break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if (event->len > 0) files.insert(event->name);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    followOnce();
    Keys told;
    bool shown = false;
    for (const auto& file : files) {
        if (auto found = kdeFiles_.find(file); found != kdeFiles_.end())
            told.insert(told.end(), found->second.begin(), found->second.end());
        else shown = shown || shownFiles_.contains(file);
    }
    if (shown) emit changed();
    if (!told.empty()) recheck(QPointer(this), std::move(told));
}

QCoro::Task<> DesktopKeyWatch::recheck(QPointer<DesktopKeyWatch> self, Keys keys) {
    if (!self || !self->readAgain_) co_return;
    auto reading = self->readAgain_(std::move(keys));
    // A key that holds another value than Vantry's, or whose mark changed:
    // the pages show it as it is.
    const bool shown = co_await reading;
    if (!self) co_return;
    if (shown) emit self->changed();
    emit self->checked();
}

}  // namespace vantry

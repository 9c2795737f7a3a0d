#include "app/services/PreferenceFileWatch.h"

#include "base/SystemErrorText.h"

#include "platform/OwnFolders.h"
#include "platform/PreferenceDomain.h"

#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

namespace vantry {

PreferenceFileWatch::PreferenceFileWatch(std::vector<std::shared_ptr<PreferenceDomain>> domains, QObject* parent)
    : QObject(parent) {
    for (auto& domain : domains) {
        if (domain && std::ranges::find(domains_, domain) == domains_.end()) domains_.push_back(std::move(domain));
    }
    std::string folder = preferencesFolder();
    descriptor_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor_ < 0) {
        log_.error("Changes made to the preferences by other programs are not seen: {}", systemErrorText(errno));
        return;
    }
    constexpr std::uint32_t mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ONLYDIR;
    if (::inotify_add_watch(descriptor_, folder.c_str(), mask) < 0) {
        log_.error("Changes made to the preferences by other programs are not seen: {}", systemErrorText(errno));
        ::close(descriptor_);
        descriptor_ = -1;
        return;
    }
    notifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &PreferenceFileWatch::readEvents);
}

PreferenceFileWatch::~PreferenceFileWatch() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

void PreferenceFileWatch::readEvents() {
    std::set<std::string> touched;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t length = ::read(descriptor_, buffer, sizeof buffer);
        if (length <= 0) break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if (event->len > 0) touched.insert(event->name);
            if (event->mask & IN_Q_OVERFLOW) {
                for (const auto& domain : domains_) touched.insert(domain->domain() + ".plist");
            }
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    bool reloaded = false;
    for (const auto& domain : domains_) {
        std::string path = domain->filePath();
        if (path.empty() || !touched.contains(std::filesystem::path(path).filename().string())) continue;
        domain->reloadFromFile();
        reloaded = true;
    }
    if (reloaded) emit this->reloaded();
}

}  // namespace vantry

#include "apps/AppLastUse.h"

#include "base/Text.h"
#include "files/FileUse.h"
#include "files/ReadOnlyDatabase.h"
#include "platform/AreaLogs.h"
#include "platform/Log.h"
#include "platform/PlaceFitness.h"

#include <expat.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace vantry {

namespace {

std::string withoutDesktopSuffix(std::string_view id) {
    if (id.ends_with(".desktop")) id.remove_suffix(8);
    return std::string(id);
}

// Whole seconds since 1970, believed only when they are not in the future.
std::optional<Date> unixDate(std::int64_t seconds, Date now) {
    if (seconds <= 0) return std::nullopt;
    const auto limit = std::chrono::duration_cast<std::chrono::seconds>(distantFuture().time_since_epoch()).count();
    if (seconds >= limit) return std::nullopt;
    const Date date{std::chrono::seconds(seconds)};
    if (date > now) return std::nullopt;
    return date;
}

void keepLatest(std::map<std::string, Date>& dates, const std::string& id, Date date) {
    auto [found, added] = dates.emplace(id, date);
    if (!added && found->second < date) found->second = date;
}

// What the expat handlers collect from <application id=… last-seen=…/>.
struct StateReading {
    Date now;
    std::map<std::string, Date> dates;
};

void XMLCALL onApplication(void* data, const XML_Char* name, const XML_Char** attributes) {
    if (std::string_view(name) != "application") return;
    auto* reading = static_cast<StateReading*>(data);
    std::string_view id;
    std::optional<std::int64_t> seconds;
    for (int i = 0; attributes[i] && attributes[i + 1]; i += 2) {
        const std::string_view key = attributes[i];
        const std::string_view value = attributes[i + 1];
        if (key == "id") id = value;
        if (key == "last-seen") seconds = wholeNumber<std::int64_t>(value);
    }
    if (id.empty() || !seconds) return;
    if (auto date = unixDate(*seconds, reading->now)) keepLatest(reading->dates, withoutDesktopSuffix(id), *date);
}

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

AppLastUse::Sources AppLastUse::Sources::current() {
    const std::string data = readingBaseNow(BaseFolder::data);
    return Sources{data + "/gnome-shell/application_state", data + "/kactivitymanagerd/resources/database", "",
                   std::chrono::system_clock::now()};
}

std::optional<std::map<std::string, Date>> AppLastUse::parseApplicationState(std::string_view xml, Date now) {
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser) return std::nullopt;
    StateReading reading{now, {}};
    XML_SetUserData(parser.get(), &reading);
    XML_SetStartElementHandler(parser.get(), onApplication);
    // A half-written or foreign file says nothing reliable: all of it or none.
    if (XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), XML_TRUE) != XML_STATUS_OK)
        return std::nullopt;
    return std::move(reading.dates);
}

std::optional<std::map<std::string, Date>> AppLastUse::readApplicationState(const std::string& path, Date now) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    auto dates = parseApplicationState(bytes.str(), now);
    if (!dates) appsLog().info("the desktop's application state at {} could not be read", priv(path));
    return dates;
}

std::optional<std::map<std::string, Date>> AppLastUse::readActivityStore(const std::string& path, Date now) {
    if (::access(path.c_str(), R_OK) != 0) return std::nullopt;
    // Immutable: no lock is taken or waited for, and nothing is written beside the file.
    auto database = ReadOnlyDatabase::open(path, ReadOnlyDatabase::Access::immutable);
    if (!database) return std::nullopt;
    constexpr const char* kQuery =
        "SELECT targettedResource, MAX(lastUpdate) FROM ResourceScoreCache "
        "WHERE targettedResource LIKE 'applications:%' GROUP BY targettedResource";
    std::map<std::string, Date> dates;
    auto read = database->each(kQuery, [&dates, now](const ReadOnlyDatabase::Row& row) {
        const auto resource = row.text(0);
        const auto seconds = row.integer(1);
        if (!resource || !seconds) return;
        const std::string id =
            withoutDesktopSuffix(std::string_view(*resource).substr(std::string_view("applications:").size()));
        if (id.empty()) return;
        if (auto date = unixDate(*seconds, now)) keepLatest(dates, id, *date);
    });
    if (!read) {
        appsLog().info("the activity store at {} could not be read: {}", priv(path), pub(read.error()));
        return std::nullopt;
    }
    return dates;
}

bool AppLastUse::recordsAccessStrictly(const std::string& path, const std::vector<MountEntry>& mounts) {
    const MountEntry* holder = nullptr;
    for (const auto& mount : mounts) {
        const std::string& point = mount.mountPoint;
        const bool inside = point == "/" || path == point || (path.starts_with(point) && path[point.size()] == '/');
        // The last mount of the longest point that holds it is the one in force.
        if (inside && (!holder || point.size() >= holder->mountPoint.size())) holder = &mount;
    }
    return holder && !holder->hasOption("noatime") && !holder->hasOption("relatime");
}

AppLastUse::AppLastUse(const Sources& sources) : mounts_(MountTable::read(sources.mountTableRoot)) {
    for (const auto& record : {readApplicationState(sources.gnomeApplicationState, sources.now),
                               readActivityStore(sources.kdeActivityStore, sources.now)}) {
        if (!record) continue;
        recordPresent_ = true;
        for (const auto& [id, date] : *record) keepLatest(launches_, id, date);
    }
}

AppUse AppLastUse::of(std::string_view desktopId, const std::string& executable, std::optional<Date> logged) const {
    AppUse use;
    auto consider = [&](Date date) {
        if (!use.lastUsed || *use.lastUsed < date) use.lastUsed = date;
    };
    const std::string id = withoutDesktopSuffix(desktopId);
    if (!id.empty()) {
        if (auto found = launches_.find(id); found != launches_.end()) consider(found->second);
        use.measured = recordPresent_;
    }
    if (logged) consider(*logged);
    if (!executable.empty()) {
        const auto dates = executableLastUse({executable}, mounts_);
        if (auto found = dates.find(executable); found != dates.end()) consider(found->second);
        std::unique_ptr<char, decltype(&::free)> real(::realpath(executable.c_str(), nullptr), &::free);
        if (real && recordsAccessStrictly(real.get(), mounts_)) use.measured = true;
    }
    if (use.lastUsed) use.measured = true;
    return use;
}

std::map<std::string, Date> executableLastUse(const std::vector<std::string>& executables,
                                              const std::vector<MountEntry>& mounts) {
    std::map<std::string, std::vector<std::string>> askedFor;  // resolved -> as given
    std::vector<std::string> resolved;
    for (const auto& path : executables) {
        if (path.empty()) continue;
        std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), &::free);
        if (!real || !AppLastUse::recordsAccessStrictly(real.get(), mounts)) continue;
        auto& names = askedFor[real.get()];
        if (names.empty()) resolved.push_back(real.get());
        names.push_back(path);
    }
    std::map<std::string, Date> dates;
    for (const auto& [path, use] : FileUse::usage(resolved, {})) {
        auto date = use.lastOpened.date();
        if (!date) continue;
        for (const auto& given : askedFor[path]) dates[given] = *date;
    }
    return dates;
}

}  // namespace vantry

#include "apps/PackageStateMemo.h"

#include "platform/AtomicFile.h"
#include "platform/OwnFolders.h"
#include "platform/SystemRoot.h"
#include "processes/DebianOwners.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vantry {

namespace {

constexpr const char* kAutoMarks = "/var/lib/apt/extended_states";
// A removal plan asks apt a few questions for each packaged app.
constexpr std::size_t kKeptRemovalAnswers = 1024;

std::int64_t nanoseconds(const struct stat& status) {
    return static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
}

nlohmann::json stampJSON(const PackageStateStamp& stamp) {
    return {{"lists", stamp.listsFolderNs},
            {"newestList", stamp.newestListNs},
            {"status", stamp.statusNs},
            {"statusSize", stamp.statusSize},
            {"statusInode", stamp.statusInode},
            {"autoMarks", stamp.autoMarksNs},
            {"autoMarksSize", stamp.autoMarksSize},
            {"autoMarksInode", stamp.autoMarksInode},
            {"sources", stamp.sourcesNs}};
}

std::optional<PackageStateStamp> stampFrom(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    PackageStateStamp stamp;
    try {
        stamp.listsFolderNs = json.at("lists").get<std::int64_t>();
        stamp.newestListNs = json.at("newestList").get<std::int64_t>();
        stamp.statusNs = json.at("status").get<std::int64_t>();
        stamp.statusSize = json.at("statusSize").get<std::int64_t>();
        stamp.statusInode = json.at("statusInode").get<std::uint64_t>();
        stamp.autoMarksNs = json.at("autoMarks").get<std::int64_t>();
        stamp.autoMarksSize = json.at("autoMarksSize").get<std::int64_t>();
        stamp.autoMarksInode = json.at("autoMarksInode").get<std::uint64_t>();
        stamp.sourcesNs = json.at("sources").get<std::int64_t>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    return stamp;
}

bool heldByAnother(const std::string& path) {
    // Read-only and never made: a missing lock file is a lock no one holds.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

}  // namespace

bool packageRunUnderway(const std::string& adminFolder) {
    if (adminFolder.empty()) return false;
    const std::string folder = adminFolder.ends_with('/') ? adminFolder : adminFolder + "/";
    return heldByAnother(folder + "lock-frontend") || heldByAnother(folder + "lock");
}

std::optional<PackageStateStamp> PackageStateStamp::read() {
    PackageStateStamp stamp;
    bool any = false;
    const std::string lists = aptListsFolder();
    struct stat status {};
    if (::stat(lists.c_str(), &status) == 0) {
        any = true;
        stamp.listsFolderNs = nanoseconds(status);
        if (DIR* stream = ::opendir(lists.c_str())) {
            while (dirent* entry = ::readdir(stream)) {
                if (entry->d_name[0] == '.') continue;
                if (::stat((lists + "/" + entry->d_name).c_str(), &status) == 0)
                    stamp.newestListNs = std::max(stamp.newestListNs, nanoseconds(status));
            }
            ::closedir(stream);
        }
    }
    const std::string dpkgStatus = SystemRoot::resolve(DebianOwners::adminFolder() + "/status");
    if (::stat(dpkgStatus.c_str(), &status) == 0) {
        any = true;
        stamp.statusNs = nanoseconds(status);
        stamp.statusSize = static_cast<std::int64_t>(status.st_size);
        stamp.statusInode = static_cast<std::uint64_t>(status.st_ino);
    }
    if (::stat(SystemRoot::resolve(kAutoMarks).c_str(), &status) == 0) {
        stamp.autoMarksNs = nanoseconds(status);
        stamp.autoMarksSize = static_cast<std::int64_t>(status.st_size);
        stamp.autoMarksInode = static_cast<std::uint64_t>(status.st_ino);
    }
    for (const char* sources : {"/etc/apt/sources.list", "/etc/apt/sources.list.d"}) {
        const std::string place = SystemRoot::resolve(sources);
        if (::stat(place.c_str(), &status) != 0) continue;
        stamp.sourcesNs = std::max(stamp.sourcesNs, nanoseconds(status));
        if (!S_ISDIR(status.st_mode)) continue;
        if (DIR* stream = ::opendir(place.c_str())) {
            while (dirent* entry = ::readdir(stream)) {
                if (entry->d_name[0] == '.') continue;
                if (::stat((place + "/" + entry->d_name).c_str(), &status) == 0)
                    stamp.sourcesNs = std::max(stamp.sourcesNs, nanoseconds(status));
            }
            ::closedir(stream);
        }
    }
    if (!any) return std::nullopt;
    return stamp;
}

PackageStateMemo::PackageStateMemo(std::string keptFile, StampReader stamp, std::size_t keptAnswers)
    : file_(std::move(keptFile)), stamp_(std::move(stamp)), keptAnswers_(keptAnswers) {}

std::shared_ptr<PackageStateMemo> PackageStateMemo::shared() {
    static const auto kept = std::make_shared<PackageStateMemo>(applicationSupportFolder() + "/package-state.json");
    return kept;
}

std::shared_ptr<PackageStateMemo> PackageStateMemo::removals() {
    static const auto kept = std::make_shared<PackageStateMemo>(applicationSupportFolder() + "/package-removals.json",
                                                                &PackageStateStamp::read, kKeptRemovalAnswers);
    return kept;
}

void PackageStateMemo::load() {
    if (loaded_) return;
    loaded_ = true;
    if (file_.empty()) return;
    const auto bytes = readWholeFile(file_);
    if (!bytes) return;
    const auto json = nlohmann::json::parse(*bytes, nullptr, false);
    if (!json.is_object() || !json.contains("stamp") || !json.contains("answers") || !json["answers"].is_array()) return;
    keptFor_ = stampFrom(json["stamp"]);
    if (!keptFor_) return;
    for (const auto& item : json["answers"]) {
        try {
            Answer answer;
            answer.program = item.at("program").get<std::string>();
            answer.arguments = item.at("arguments").get<std::vector<std::string>>();
            answer.result.out = item.at("out").get<std::string>();
            answer.result.err = item.at("err").get<std::string>();
            answer.result.exit = item.at("exit").get<int>();
            answers_.push_back(std::move(answer));
        } catch (const nlohmann::json::exception&) {
            answers_.clear();
            keptFor_.reset();
            return;
        }
    }
}

void PackageStateMemo::save() const {
    if (file_.empty() || !keptFor_) return;
    nlohmann::json answers = nlohmann::json::array();
    for (const auto& answer : answers_) {
        answers.push_back({{"program", answer.program},
                           {"arguments", answer.arguments},
                           {"out", answer.result.out},
                           {"err", answer.result.err},
                           {"exit", answer.result.exit}});
    }
    const nlohmann::json json{{"stamp", stampJSON(*keptFor_)}, {"answers", std::move(answers)}};
    if (const auto slash = file_.rfind('/'); slash != std::string::npos && slash > 0) makeFolders(file_.substr(0, slash));
    // Invalid UTF-8 in a tool's output is replaced, never thrown on.
    (void)writeFileAtomically(file_, json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool PackageStateMemo::changed() {
    std::lock_guard lock(mutex_);
    load();
    const auto now = stamp_ ? stamp_() : std::nullopt;
    return !now || !keptFor_ || *now != *keptFor_;
}

ShellResult PackageStateMemo::run(CommandRunner& runner, const std::string& program,
                                  const std::vector<std::string>& arguments, double timeoutSeconds) {
    const Question question{program, arguments};
    std::optional<PackageStateStamp> before;
    {
        std::unique_lock lock(mutex_);
        // The same question in flight elsewhere: its answer is this one's.
        settled_.wait(lock, [&] { return std::ranges::find(asking_, question) == asking_.end(); });
        load();
        before = stamp_ ? stamp_() : std::nullopt;
        if (before && keptFor_ && *before == *keptFor_) {
            for (const auto& answer : answers_) {
                if (answer.program == program && answer.arguments == arguments) return answer.result;
            }
        }
        asking_.push_back(question);
    }
    ShellResult result = runner(program, arguments, timeoutSeconds);
    std::lock_guard lock(mutex_);
    std::erase(asking_, question);
    settled_.notify_all();
    // A tool that failed, did not start or ran past its time is asked again.
    if (!before || !result.succeeded()) return result;
    if (!keptFor_ || *keptFor_ != *before) {
        keptFor_ = before;
        answers_.clear();
    }
    std::erase_if(answers_, [&](const Answer& answer) { return answer.program == program && answer.arguments == arguments; });
    answers_.push_back({program, arguments, result});
    if (answers_.size() > keptAnswers_) answers_.erase(answers_.begin());
    save();
    return result;
}

}  // namespace vantry

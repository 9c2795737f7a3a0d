#include "platform/Log.h"

#include "platform/StoreFile.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace vantry {

namespace {

struct LogHub {
    std::mutex mutex;
    std::string defaultSubsystem = "com.dunmarrow.vantry";
    LogLevel echoLevel = LogLevel::notice;
    std::deque<LogRecord> ring;
    std::map<int, std::function<void(const LogRecord&)>> observers;
    int nextToken = 1;
    std::shared_ptr<spdlog::logger> echo;
    std::shared_ptr<spdlog::logger> store;

    LogHub() {
        auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        echo = std::make_shared<spdlog::logger>("vantry-echo", sink);
        echo->set_pattern("%Y-%m-%d %H:%M:%S.%e %v");
        echo->set_level(spdlog::level::trace);
    }
};

LogHub& hub() {
    static LogHub* instance = new LogHub();  // outlives static destructors that still log
    return *instance;
}

spdlog::level::level_enum spdLevel(LogLevel level) {
    switch (level) {
        case LogLevel::debug: return spdlog::level::debug;
        case LogLevel::info: return spdlog::level::info;
        case LogLevel::notice: return spdlog::level::info;
        case LogLevel::error: return spdlog::level::err;
        case LogLevel::fault: return spdlog::level::critical;
    }
    return spdlog::level::info;
}

// Makes `name` a plain file of the user's own before the sink opens it.
// Opening a pipe to write waits for a reader, so nothing is opened that could
// wait; whatever stands there that is no plain file (a pipe, a link, a
// folder) is kept aside and a fresh file is made.
void preparePrivateFile(const std::string& name) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    if (int fd = ::open(name.c_str(), kFlags, 0600); fd >= 0) {
        struct stat info {};
        const bool plain = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
        ::close(fd);
        if (plain) return;
    } else if (errno != ENXIO && errno != ELOOP && errno != EISDIR) {
        return;  // the sink reports what it cannot open
    }
    if (!keepAside(name, AsideReason::unreadable)) return;
    if (int fd = ::open(name.c_str(), kFlags | O_EXCL, 0600); fd >= 0) ::close(fd);
}

}  // namespace

std::string_view logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::debug: return "debug";
        case LogLevel::info: return "info";
        case LogLevel::notice: return "notice";
        case LogLevel::error: return "error";
        case LogLevel::fault: return "fault";
    }
    return "notice";
}

Log::Log(std::string category) : subsystem_(defaultSubsystem()), category_(std::move(category)) {}

Log::Log(std::string subsystem, std::string category)
    : subsystem_(std::move(subsystem)), category_(std::move(category)) {}

void Log::write(LogLevel level, std::string message) const {
    LogRecord record{std::chrono::system_clock::now(), level, subsystem_, category_, std::move(message)};
    std::vector<std::function<void(const LogRecord&)>> observers;
    std::shared_ptr<spdlog::logger> echo;
    std::shared_ptr<spdlog::logger> store;
    {
        auto& state = hub();
        std::lock_guard lock(state.mutex);
        state.ring.push_back(record);
        while (state.ring.size() > kRingCapacity) state.ring.pop_front();
        for (auto& [token, observer] : state.observers) observers.push_back(observer);
        if (level >= state.echoLevel) echo = state.echo;
        store = state.store;
    }
    std::string_view name = logLevelName(level);
    if (echo) {
        echo->log(spdLevel(level), "[{}:{}] {}: {}", record.subsystem, record.category, name, record.message);
    }
    if (store) {
        store->log(spdLevel(level), "[{}:{}] {}: {}", record.subsystem, record.category, name, record.message);
    }
    for (auto& observer : observers) observer(record);
}

void Log::setDefaultSubsystem(std::string subsystem) {
    auto& state = hub();
    std::lock_guard lock(state.mutex);
    state.defaultSubsystem = std::move(subsystem);
}

std::string Log::defaultSubsystem() {
    auto& state = hub();
    std::lock_guard lock(state.mutex);
    return state.defaultSubsystem;
}

void Log::setEchoLevel(LogLevel level) {
    auto& state = hub();
    std::lock_guard lock(state.mutex);
    state.echoLevel = level;
}

void Log::setStoreFile(const std::string& path, std::size_t maxBytes, std::size_t generations) {
    std::shared_ptr<spdlog::logger> logger;
    if (!path.empty()) try {
        // The stored log is the user's own: every file of it is 0600, the
        // generations a rotation renames included (they keep the mode).
        for (std::size_t index = 1; index <= generations; ++index) {
            ::chmod(spdlog::sinks::rotating_file_sink_mt::calc_filename(path, index).c_str(), 0600);
        }
        spdlog::file_event_handlers privateFiles;
        privateFiles.before_open = [](const spdlog::filename_t& name) { preparePrivateFile(name); };
        privateFiles.after_open = [](const spdlog::filename_t&, std::FILE* file) { ::fchmod(::fileno(file), 0600); };
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, generations, false,
                                                                            privateFiles);
        logger = std::make_shared<spdlog::logger>("vantry-store", sink);
        logger->set_pattern("%Y-%m-%dT%H:%M:%S.%e%z %v");
        logger->set_level(spdlog::level::trace);
        logger->flush_on(spdlog::level::info);
    } catch (const spdlog::spdlog_ex&) {
        logger.reset();  // no stored log; the ring and the echo still work
    }
    auto& state = hub();
    std::lock_guard lock(state.mutex);
    state.store = std::move(logger);
}

std::vector<LogRecord> Log::recent(std::size_t limit) {
    auto& state = hub();
    std::lock_guard lock(state.mutex);
    std::size_t count = std::min(limit, state.ring.size());
    return {state.ring.end() - static_cast<std::ptrdiff_t>(count), state.ring.end()};
}

void Log::clearRecent() {
    auto& state = hub();
    std::lock_guard lock(state.mutex);
    state.ring.clear();
}

int Log::subscribe(std::function<void(const LogRecord&)> observer) {
    auto& state = hub();
    std::lock_guard lock(state.mutex);
    int token = state.nextToken++;
    state.observers.emplace(token, std::move(observer));
    return token;
}

void Log::unsubscribe(int token) {
    auto& state = hub();
    std::lock_guard lock(state.mutex);
    state.observers.erase(token);
}

}  // namespace vantry

#pragma once

#include <fmt/format.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantry {

enum class LogLevel { debug, info, notice, error, fault };

// One stored log line, as the in-app console reads it.
struct LogRecord {
    std::chrono::system_clock::time_point time;
    LogLevel level = LogLevel::notice;
    std::string subsystem;
    std::string category;
    std::string message;
};

// Values marked private never reach the stored log (paths, names, addresses);
// values marked public are written as they are. Unmarked values are public.
template <class T>
struct PrivateValue {
    const T& value;
};
template <class T>
struct PublicValue {
    const T& value;
};
template <class T>
PrivateValue<T> priv(const T& value) { return {value}; }
template <class T>
PublicValue<T> pub(const T& value) { return {value}; }

inline constexpr std::string_view kRedacted = "<private>";

// The one logging facade: subsystem "com.dunmarrow.vantry" and a category per
// area. Thread-safe; lines go to a bounded in-memory ring (the console), to
// standard error from the notice level up, and to a stored file when one is set.
class Log {
public:
    explicit Log(std::string category);
    Log(std::string subsystem, std::string category);

    const std::string& category() const { return category_; }
    const std::string& subsystem() const { return subsystem_; }

    template <class... Args>
    void debug(fmt::format_string<Args...> format, Args&&... args) const {
        write(LogLevel::debug, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    void info(fmt::format_string<Args...> format, Args&&... args) const {
        write(LogLevel::info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    void notice(fmt::format_string<Args...> format, Args&&... args) const {
        write(LogLevel::notice, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    void error(fmt::format_string<Args...> format, Args&&... args) const {
        write(LogLevel::error, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    void fault(fmt::format_string<Args...> format, Args&&... args) const {
        write(LogLevel::fault, fmt::format(format, std::forward<Args>(args)...));
    }

    void write(LogLevel level, std::string message) const;

    // The default subsystem of loggers made with a category only.
    static void setDefaultSubsystem(std::string subsystem);
    static std::string defaultSubsystem();

    // Lines at or above this level are echoed to standard error (notice by default).
    static void setEchoLevel(LogLevel level);

    // Stores lines in a size-bounded rotating file as well (the app sets this
    // at launch; tests do not). An empty path stops storing.
    static void setStoreFile(const std::string& path, std::size_t maxBytes = 4 * 1024 * 1024,
                             std::size_t generations = 2);

    // The newest lines of the ring, oldest first.
    static std::vector<LogRecord> recent(std::size_t limit = kRingCapacity);
    static void clearRecent();

    // Live lines for the console; returns a token for unsubscribe.
    static int subscribe(std::function<void(const LogRecord&)> observer);
    static void unsubscribe(int token);

    static constexpr std::size_t kRingCapacity = 4000;

private:
    std::string subsystem_;
    std::string category_;
};

std::string_view logLevelName(LogLevel level);

}  // namespace vantry

template <class T>
struct fmt::formatter<vantry::PrivateValue<T>> : fmt::formatter<std::string_view> {
    template <class Context>
    auto format(const vantry::PrivateValue<T>&, Context& context) const {
        return fmt::formatter<std::string_view>::format(vantry::kRedacted, context);
    }
};

template <class T>
struct fmt::formatter<vantry::PublicValue<T>> : fmt::formatter<std::string_view> {
    template <class Context>
    auto format(const vantry::PublicValue<T>& wrapped, Context& context) const {
        return fmt::format_to(context.out(), "{}", wrapped.value);
    }
};

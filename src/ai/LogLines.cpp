#include "ai/LogLines.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace vantry {

bool forEachLogLine(const std::string& path, const std::function<bool(std::string_view line)>& line) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    if (info.st_size == 0) {
        ::close(fd);
        return true;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) return false;
    const std::string_view bytes(static_cast<const char*>(mapped), size);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        if (end > start && !line(bytes.substr(start, end - start))) break;
        start = end + 1;
    }
    ::munmap(mapped, size);
    return true;
}

std::vector<std::string> codingAgentProjectRoots(const std::string& home, const std::string& configHome) {
    std::vector<std::string> roots{(std::filesystem::path(home) / ".claude/projects").string()};
    if (!configHome.empty()) {
        std::string second = (std::filesystem::path(configHome) / "claude/projects").string();
        if (second != roots.front()) roots.push_back(std::move(second));
    }
    return roots;
}

std::optional<Date> modificationDate(const std::string& path) {
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec) +
           std::chrono::duration_cast<Date::duration>(std::chrono::nanoseconds(info.st_mtim.tv_nsec));
}

}  // namespace vantry

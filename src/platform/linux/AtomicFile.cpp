#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <vector>

namespace vantry {

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, std::string_view contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

std::expected<void, std::error_code> writeFileAtomically(const std::string& path,
                                                          std::string_view contents,
                                                          unsigned mode) {
    std::string folder = folderOf(path);
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    std::string pattern = folder + "/." + name + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');

    int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) return std::unexpected(lastError());
    std::string temporary(buffer.data());

    auto fail = [&](std::error_code error) -> std::expected<void, std::error_code> {
        ::close(fd);
        ::unlink(temporary.c_str());
        return std::unexpected(error);
    };

    if (::fchmod(fd, mode) != 0) return fail(lastError());
    if (!writeAll(fd, contents)) return fail(lastError());
    if (::fsync(fd) != 0) return fail(lastError());
    if (::close(fd) != 0) {
        auto error = lastError();
        ::unlink(temporary.c_str());
        return std::unexpected(error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        auto error = lastError();
        ::unlink(temporary.c_str());
        return std::unexpected(error);
    }
    // Make the rename itself durable.
    if (int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

std::expected<std::string, std::error_code> readWholeFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(lastError());
    std::string contents;
    char chunk[65536];
    while (true) {
        ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR) continue;
            auto error = lastError();
            ::close(fd);
            return std::unexpected(error);
        }
        if (count == 0) break;
        contents.append(chunk, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return contents;
}

std::string keepAside(const std::string& path, std::string_view contents) {
    std::string aside = path + ".corrupt-" + std::to_string(std::time(nullptr));
    if (writeFileAtomically(aside, contents)) return aside;
    return {};
}

}  // namespace vantry

#include "platform/MachineFacts.h"

#include "base/SystemErrorText.h"

#include "platform/HostKernel.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>


namespace vantry {

namespace {

std::optional<std::string> fileText(const std::string& path) {
    const auto text = readKernelFile(path);
    if (!text) return std::nullopt;
    return trimmedRegistryText(*text);
}

}  // namespace

std::optional<std::string> trimmedRegistryText(std::string_view text) {
    auto blank = [](char c) { return c == '\0' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    return std::string(text);
}

std::optional<std::string> deviceTreeString(std::string_view path, std::string_view key, std::string_view root) {
    std::string place = "/proc/device-tree";
    if (!path.empty()) place += "/" + std::string(path);
    place += "/" + std::string(key);
    return fileText(underRoot(root, place));
}

std::optional<std::string> machineModelText(std::string_view root) {
    if (auto model = deviceTreeString("", "model", root)) return model;
    return fileText(underRoot(root, "/sys/class/dmi/id/product_name"));
}

std::optional<std::string> machineSerialNumber(std::string_view root) { return readMachineSerialNumber(root).text; }

SerialNumberReading readMachineSerialNumber(std::string_view root) {
    const std::string path = underRoot(root, "/sys/class/dmi/id/product_serial");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return {};
        if (error == EACCES || error == EPERM)
            return {std::nullopt, Outcome::refusedBy(Refusal::notPermitted, systemErrorText(error))};
        return {std::nullopt, Outcome::unread("the serial number", systemErrorText(error))};
    }
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < 4096) text.append(buffer, got);
    const int error = errno;
    ::close(fd);
    if (got < 0) return {std::nullopt, Outcome::unread("the serial number", systemErrorText(error))};
    auto trimmed = trimmedRegistryText(text);
    if (!trimmed) return {};
    return {std::move(trimmed), Outcome::succeeded()};
}

bool hasNVMeController(std::string_view root) {
    DIR* folder = ::opendir(underRoot(root, "/sys/class/nvme").c_str());
    if (!folder) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(folder)) {
        if (std::string_view(entry->d_name).starts_with("nvme")) {
            found = true;
            break;
        }
    }
    ::closedir(folder);
    return found;
}

}  // namespace vantry

#include "tweaks/DirectoryWriteProbe.h"

#include "base/SystemErrorText.h"

#include "platform/PathResolution.h"
#include "platform/FileWriteError.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace vantry {

namespace {

using Duration = WriteProbeMeasurement::Duration;

std::vector<unsigned char> randomPayload(std::size_t length) {
    std::vector<unsigned char> payload(length);
    std::size_t filled = 0;
    while (filled < length) {
        ssize_t got = ::getrandom(payload.data() + filled, length - filled, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
    }
    // Should the secure source fail, the general-purpose one fills the rest.
    for (; filled < length; ++filled) payload[filled] = static_cast<unsigned char>(::random() & 0xff);
    return payload;
}

bool isPermissionError(int error) { return FileWriteError::kindOf(error) == FileWriteError::Kind::noWritePermission; }

struct OwnProbe {
    dev_t device = 0;
    ino_t inode = 0;
};

// Removes the probe file only when it is still the file this probe created.
void removeOwnProbe(int folder, const std::string& name, const std::optional<OwnProbe>& own) {
    if (!own) return;
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (info.st_dev != own->device || info.st_ino != own->inode) return;
    ::unlinkat(folder, name.c_str(), 0);
}

// A name no one can plant a link at beforehand: the prefix and 16 random hex digits.
std::string uniqueProbeName() {
    static constexpr char kDigits[] = "0123456789abcdef";
    const auto bytes = randomPayload(8);
    std::string name = DirectoryWriteProbe::kProbePrefix;
    for (unsigned char byte : bytes) {
        name.push_back(kDigits[byte >> 4]);
        name.push_back(kDigits[byte & 0xf]);
    }
    return name;
}

// One timed sample: create under a fresh unique name (never through a link,
// never over an existing file), write the whole payload, sync, close.
std::expected<Duration, WriteProbeFailure> writeOnce(int folderDescriptor, const std::string& folder,
                                                     std::string& name, const std::vector<unsigned char>& payload,
                                                     std::optional<OwnProbe>& own) {
    const auto start = std::chrono::steady_clock::now();
    int file = -1;
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = uniqueProbeName();
        file = ::openat(folderDescriptor, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file >= 0 || errno != EEXIST) break;
    }
    const std::string probePath = folder + "/" + name;
    if (file < 0) {
        if (isPermissionError(errno)) return std::unexpected(WriteProbeFailure::notPermitted(folder));
        return std::unexpected(WriteProbeFailure::writeFailed(probePath, "could not create the probe file"));
    }
    struct stat info {};
    if (::fstat(file, &info) == 0) own = OwnProbe{info.st_dev, info.st_ino};

    auto fail = [&](int error) -> std::unexpected<WriteProbeFailure> {
        ::close(file);
        if (isPermissionError(error)) return std::unexpected(WriteProbeFailure::notPermitted(folder));
        return std::unexpected(WriteProbeFailure::writeFailed(probePath, systemErrorText(error)));
    };
    std::size_t written = 0;
    while (written < payload.size()) {
        ssize_t count = ::write(file, payload.data() + written, payload.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return fail(count < 0 ? errno : EIO);
        written += static_cast<std::size_t>(count);
    }
    if (::fsync(file) != 0) return fail(errno);
    if (::close(file) != 0) {
        int error = errno;
        if (isPermissionError(error)) return std::unexpected(WriteProbeFailure::notPermitted(folder));
        return std::unexpected(WriteProbeFailure::writeFailed(probePath, systemErrorText(error)));
    }
    // A sleep during the write must not read as a slow disk.
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - start);
}

}  // namespace

std::expected<WriteProbeMeasurement, WriteProbeFailure> DirectoryWriteProbe::measure(const std::string& givenFolder,
                                                                                     int samples) const {
    const std::string folder = resolveSymbolicLinks(givenFolder);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return std::unexpected(WriteProbeFailure::directoryMissing(folder));
    }
    if (::access(folder.c_str(), W_OK) != 0) return std::unexpected(WriteProbeFailure::notPermitted(folder));

    int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderDescriptor < 0) {
        if (isPermissionError(errno)) return std::unexpected(WriteProbeFailure::notPermitted(folder));
        return std::unexpected(WriteProbeFailure::directoryMissing(folder));
    }

    const auto payload = randomPayload(payloadBytes_);
    std::vector<Duration> durations;
    const int count = std::max(samples, 1);
    for (int index = 0; index < count; ++index) {
        std::string name;
        std::optional<OwnProbe> own;
        auto duration = writeOnce(folderDescriptor, folder, name, payload, own);
        removeOwnProbe(folderDescriptor, name, own);
        if (!duration) {
            ::close(folderDescriptor);
            return std::unexpected(duration.error());
        }
        durations.push_back(*duration);
    }
    ::close(folderDescriptor);

    auto measurement = WriteProbeMeasurement::from(std::move(durations));
    double medianMilliseconds = std::chrono::duration<double, std::milli>(measurement.median).count();
    log_.notice("write probe at {}: median {:f} ms over {} samples", priv(folder), medianMilliseconds,
                measurement.samples.size());
    return measurement;
}

}  // namespace vantry

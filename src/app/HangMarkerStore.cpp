#include "app/HangMarkerStore.h"

#include "base/SystemErrorText.h"

#include "platform/Log.h"
#include "platform/OwnFolders.h"
#include "platform/StoreFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unicode/unistr.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace vantry {

namespace {

// Record layout (little-endian).
constexpr std::size_t kTagOffset = 0;
constexpr std::size_t kVersionOffset = 4;
constexpr std::size_t kStateOffset = 5;
constexpr std::size_t kMemoryOffset = 6;
constexpr std::size_t kCountOffset = 7;
constexpr std::size_t kStallOffset = 8;
constexpr std::size_t kBusyOffset = 16;
constexpr std::size_t kOwnOffset = 20;
constexpr std::size_t kRunQueueOffset = 24;
constexpr std::size_t kAppVersionOffset = 32;
constexpr std::size_t kAppVersionBytes = 32;
constexpr std::size_t kSlotsOffset = 64;
constexpr std::size_t kSlotBytes = 10;
constexpr std::uint8_t kTag[4] = {'G', 'N', 'H', 'V'};
constexpr std::uint8_t kVersion = 1;

const Log& diagnosticsLog() {
    static const Log log("diagnostics");
    return log;
}

void putU64(std::uint8_t* at, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t getU64(const std::uint8_t* at) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | at[i];
    return value;
}

void putF32(std::uint8_t* at, double value) {
    const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(value));
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

double getF32(const std::uint8_t* at) {
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) bits = bits << 8 | at[i];
    const double value = std::bit_cast<float>(bits);
    return std::isfinite(value) ? value : 0.0;
}

}  // namespace

std::string HangMarkerError::userMessage() const {
    const std::string cause = systemErrorText(errorNumber);
    switch (code) {
        case Code::couldNotOpen: return "The hang marker could not be opened: " + cause + ".";
        case Code::keptOff: return "The hang marker held bytes that could not be kept aside: " + cause + ".";
    }
    return "The hang marker could not be opened: " + cause + ".";
}

namespace {

// Opens the marker for the store's life, keeping aside whatever stands in its
// place that is not a plain file (a folder, a pipe, a link).
std::expected<int, HangMarkerError> openMarker(const std::string& path, StoreFile& file) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (descriptor >= 0) {
            struct stat info {};
            if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) return descriptor;
            ::close(descriptor);
        } else if (errno != ELOOP && errno != EISDIR && errno != ENXIO) {
            return std::unexpected(HangMarkerError{HangMarkerError::Code::couldNotOpen, errno});
        }
        if (auto aside = file.setAside(AsideReason::unreadable, "is not a regular file"); !aside) {
            return std::unexpected(HangMarkerError{HangMarkerError::Code::keptOff, aside.error().value()});
        }
    }
    return std::unexpected(HangMarkerError{HangMarkerError::Code::couldNotOpen, EEXIST});
}

}  // namespace

std::expected<std::unique_ptr<HangMarkerStore>, HangMarkerError> HangMarkerStore::open(const std::string& folder,
                                                                                        const std::string& appVersion) {
    makeFolders(folder);
    std::string path = folder + "/" + kFileName;
    StoreFile file(path, diagnosticsLog());
    auto opened = openMarker(path, file);
    if (!opened) return std::unexpected(opened.error());
    int descriptor = *opened;

    std::array<std::uint8_t, kRecordSize> previous{};
    std::size_t filled = 0;
    while (filled < kRecordSize) {
        const ssize_t got = ::pread(descriptor, previous.data() + filled, kRecordSize - filled, static_cast<off_t>(filled));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
    }
    std::optional<HangReport> pending;
    if (filled == kRecordSize) pending = decodeRecord(previous);

    if (filled > 0 && !pending) {
        // Not a record this store wrote: kept aside whole rather than emptied.
        ::close(descriptor);
        if (auto aside = file.setAside(AsideReason::damaged, "holds no record that can be read"); !aside) {
            return std::unexpected(HangMarkerError{HangMarkerError::Code::keptOff, aside.error().value()});
        }
        opened = openMarker(path, file);
        if (!opened) return std::unexpected(opened.error());
        descriptor = *opened;
    }

    std::unique_ptr<HangMarkerStore> store(new HangMarkerStore(descriptor, std::move(path)));

    if (::ftruncate(descriptor, 0) != 0) {
        // Not checked further: a marker that cannot be emptied is overwritten
        // by the next stall record anyway.
    }
    {
        std::lock_guard lock(store->pendingMutex_);
        store->pendingFatal_ = pending;
    }
    store->writeHeader(appVersion);
    if (pending) {
        diagnosticsLog().error("previous run ended during a {}ms main-thread hang", pending->stallNanos / 1'000'000);
    }
    return store;
}

HangMarkerStore::HangMarkerStore(int descriptor, std::string path) : descriptor_(descriptor), path_(std::move(path)) {}

HangMarkerStore::~HangMarkerStore() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

void HangMarkerStore::writeHeader(const std::string& appVersion) {
    std::memset(buffer_.data() + kVersionOffset + 1, 0, kRecordSize - (kVersionOffset + 1));
    std::memcpy(buffer_.data() + kTagOffset, kTag, sizeof kTag);
    buffer_[kVersionOffset] = kVersion;
    const std::size_t length = appVersion.size() < kAppVersionBytes ? appVersion.size() : kAppVersionBytes;
    std::memcpy(buffer_.data() + kAppVersionOffset, appVersion.data(), length);
}

void HangMarkerStore::writeStall(std::uint64_t stallNanos, const SystemPressure& pressure,
                                 const Breadcrumb* breadcrumbs, std::size_t count) {
    if (count > kBreadcrumbSlots) count = kBreadcrumbSlots;
    if (breadcrumbs == nullptr) count = 0;
    buffer_[kStateOffset] = static_cast<std::uint8_t>(HangReport::Outcome::fatal);
    buffer_[kMemoryOffset] = static_cast<std::uint8_t>(pressure.memory);
    buffer_[kCountOffset] = static_cast<std::uint8_t>(count);
    putU64(buffer_.data() + kStallOffset, stallNanos);
    putF32(buffer_.data() + kBusyOffset, pressure.busyFraction);
    putF32(buffer_.data() + kOwnOffset, pressure.ownBusyFraction);
    putF32(buffer_.data() + kRunQueueOffset, pressure.runQueuePerCore);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* slot = buffer_.data() + kSlotsOffset + kSlotBytes * i;
        slot[0] = rawValue(breadcrumbs[i].kind);
        slot[1] = rawValue(breadcrumbs[i].subject);
        putU64(slot + 2, breadcrumbs[i].uptimeNanos);
    }
    if (::pwrite(descriptor_, buffer_.data(), kRecordSize, 0) < 0) {
        // Deliberately unchecked: this runs while the main thread is stuck,
        // and a failed write leaves whatever the file held.
    }
}

void HangMarkerStore::clear() {
    if (::ftruncate(descriptor_, 0) != 0) {
        // Unchecked, as above.
    }
}

std::optional<HangReport> HangMarkerStore::takePendingFatal() {
    std::lock_guard lock(pendingMutex_);
    std::optional<HangReport> taken = std::move(pendingFatal_);
    pendingFatal_.reset();
    return taken;
}

std::optional<HangReport> HangMarkerStore::decodeRecord(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kRecordSize) return std::nullopt;
    const std::uint8_t* record = bytes.data();
    if (std::memcmp(record + kTagOffset, kTag, sizeof kTag) != 0) return std::nullopt;
    if (record[kVersionOffset] != kVersion) return std::nullopt;
    const std::uint8_t state = record[kStateOffset];
    if (state != 1 && state != 2) return std::nullopt;

    HangReport report;
    report.outcome = static_cast<HangReport::Outcome>(state);
    const std::uint8_t memory = record[kMemoryOffset];
    report.pressure.memory =
        memory > 3 ? SystemPressure::MemoryLevel::unknown : static_cast<SystemPressure::MemoryLevel>(memory);
    report.stallNanos = getU64(record + kStallOffset);
    report.pressure.busyFraction = getF32(record + kBusyOffset);
    report.pressure.ownBusyFraction = getF32(record + kOwnOffset);
    report.pressure.runQueuePerCore = getF32(record + kRunQueueOffset);
    report.pressure.watchdogLatenessRatio = 0;

    std::size_t versionLength = 0;
    while (versionLength < kAppVersionBytes && record[kAppVersionOffset + versionLength] != 0) ++versionLength;
    // Invalid UTF-8 (a version cut inside a character) reads as U+FFFD.
    icu::UnicodeString version = icu::UnicodeString::fromUTF8(
        icu::StringPiece(reinterpret_cast<const char*>(record + kAppVersionOffset), static_cast<int32_t>(versionLength)));
    version.toUTF8String(report.appVersion);

    std::size_t count = record[kCountOffset];
    if (count > kBreadcrumbSlots) count = kBreadcrumbSlots;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* slot = record + kSlotsOffset + kSlotBytes * i;
        auto kind = Breadcrumb::kindFromRaw(slot[0]);
        auto subject = Breadcrumb::subjectFromRaw(slot[1]);
        if (!kind || !subject) continue;
        report.breadcrumbs.push_back(Breadcrumb{*kind, *subject, getU64(slot + 2)});
    }
    return report;
}

}  // namespace vantry

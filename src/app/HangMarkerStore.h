#pragma once

#include "app/HangReport.h"
#include "feedback/Breadcrumb.h"
#include "model/SystemPressure.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

namespace vantry {

struct HangMarkerError {
    enum class Code {
        couldNotOpen,  // the marker cannot be opened
        keptOff,       // bytes that are not a marker could not be kept aside
    };
    Code code = Code::couldNotOpen;
    int errorNumber = 0;  // errno of the failed step

    std::string userMessage() const;
};

// The hang marker "hang-marker.bin": empty while no stall is in progress, or
// one 384-byte record written while the main thread is stuck, so that a run
// that dies during a stall is known at the next launch. The file stays open
// and the record buffer is allocated once: recording a stall is a single
// positioned write, with no allocation.
class HangMarkerStore {
public:
    static constexpr std::size_t kRecordSize = 384;
    static constexpr std::size_t kBreadcrumbSlots = 32;
    static constexpr const char* kFileName = "hang-marker.bin";

    // Opens (creating, mode 0600) the marker in the folder, reads the record a
    // previous run left, and empties the file. What is not a marker (another
    // kind of file, bytes that are no record) is kept aside first (StoreFile);
    // when that fails the marker is left alone and the store is not made.
    static std::expected<std::unique_ptr<HangMarkerStore>, HangMarkerError> open(const std::string& folder,
                                                                                 const std::string& appVersion);

    ~HangMarkerStore();
    HangMarkerStore(const HangMarkerStore&) = delete;
    HangMarkerStore& operator=(const HangMarkerStore&) = delete;

    // Writes the whole record (state "fatal": if the process ends now, that is
    // what it was). Watchdog thread only.
    void writeStall(std::uint64_t stallNanos, const SystemPressure& pressure, const Breadcrumb* breadcrumbs,
                    std::size_t count);
    // Empties the file. Watchdog thread only.
    void clear();

    // The report the previous run left, once; nothing afterwards.
    std::optional<HangReport> takePendingFatal();

    // Decodes one record; nothing unless it is at least 384 bytes with the
    // tag, version 1 and state 1 or 2.
    static std::optional<HangReport> decodeRecord(std::span<const std::uint8_t> bytes);

    const std::string& filePath() const { return path_; }

private:
    HangMarkerStore(int descriptor, std::string path);
    void writeHeader(const std::string& appVersion);

    int descriptor_ = -1;
    std::string path_;
    std::array<std::uint8_t, kRecordSize> buffer_{};
    std::mutex pendingMutex_;
    std::optional<HangReport> pendingFatal_;
};

}  // namespace vantry

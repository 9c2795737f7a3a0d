#pragma once

#include "platform/Log.h"
#include "platform/StoreFile.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// The append-only record of every destructive or reclaiming action: one JSON
// object per line in "audit.jsonl" (and its previous generation
// "audit.1.jsonl") in the app's data folder, plus two lifetime totals in the
// shared defaults. Shared by every service that removes, quits, pauses or
// frees something; callable from any thread. Nothing here ever reports a
// failure to the caller: failures are logged at fault level. A current file
// that is damaged is kept aside under a name of its own (StoreFile), never
// rotated over the previous generation.
class AuditLog {
public:
    static constexpr std::uint64_t kRotationBytes = 4'194'304;
    static constexpr const char* kClearedKey = "vantry.lifetime.clearedGB";
    static constexpr const char* kCleanupsKey = "vantry.lifetime.cleanups";

    // Without a path the log is "audit.jsonl" in the app's data folder.
    explicit AuditLog(std::optional<std::string> path = std::nullopt);

    void record(std::string_view action, std::string_view label, double sizeGB, bool restorable,
                std::string_view detail = {});

    const std::string& path() const { return path_; }
    const std::string& previousGenerationPath() const { return previousPath_; }

    // Whether a record adds to the lifetime totals: a positive size, and
    // neither a move to the Trash nor an uninstall.
    static bool qualifies(std::string_view action, double sizeGB);

private:
    // Under the lock, before each append: keeps a damaged file aside, rotates
    // at the size bound. False when the file is damaged and could not be kept
    // aside: nothing may be appended to it.
    bool rotateIfNeeded();
    bool keepAsideAndStartAfresh(AsideReason reason, std::string_view cause);
    void createEmpty();

    const Log log_{"audit"};
    std::string path_;
    std::string previousPath_;
    StoreFile file_;
    std::mutex mutex_;
};

}  // namespace vantry

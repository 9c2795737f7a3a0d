#pragma once

#include "base/Dates.h"
#include "monitoring/BackupStatus.h"
#include "platform/CommandRunner.h"
#include "platform/RepeatingFailure.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// The backup of this computer, read from the backup tools the desktop has:
// Déjà Dup (its settings through gsettings: the last backup, or the last
// run where the tool is older than that key; installed as a flatpak, the same
// keys in its own settings file under ~/.var/app) and Timeshift writing copies
// to another disk (their newest date on that disk while it is mounted, else
// the last copy its run logs record while the disk is connected). A
// Timeshift in btrfs mode or on the system's own disk, and snapper, keep
// snapshots, not backups: they count on System Data, never here. Nothing
// when this computer has neither tool set up to ask.
namespace BackupReading {

inline constexpr const char* kGsettings = "/usr/bin/gsettings";

// What the Overview's tile and the Checkup's Backups check both say.
struct Facts {
    BackupStatus status;
    // A place to back up to is set up, whatever its state now (a backup
    // disk that is not connected is still one).
    bool destinationSetUp = false;
    std::optional<BackupTool> tool;  // the one whose reading this is
    friend bool operator==(const Facts&, const Facts&) = default;
};

std::optional<Facts> read(CommandRunner& runner, RepeatingFailure& failures, std::string_view root = {});

// Déjà Dup alone: nothing when its schema (or gsettings) is missing;
// unknown, logged once per cause, when the answer cannot be read.
std::optional<Facts> readDejaDup(CommandRunner& runner, RepeatingFailure& failures);
// Déjà Dup installed as a flatpak, from the settings file GLib keeps for it
// under `home`; nothing when it is not installed so.
std::optional<Facts> readDejaDupFlatpak(const std::string& home);
// Timeshift alone, when it writes to another disk.
std::optional<Facts> readTimeshift(std::string_view root);

// A GVariant string holding an ISO 8601 date ("'2024-03-01T09:30:00.123456Z'",
// fractions and offsets allowed); an empty string ("''") is no date.
std::optional<Date> parseLastBackup(std::string_view gvariant, bool& empty);

// The one reading every surface shows (decision 34): kept for a minute, so
// the Overview's tile and the Checkup's check that ask within it say the same.
class Shared {
public:
    using Reader = std::function<std::optional<Facts>()>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::seconds kReuse{60};

    explicit Shared(Reader reader, Clock clock = {});
    // The machine's, over the system runner.
    static Shared& system();

    std::optional<Facts> current();

private:
    Reader reader_;
    Clock clock_;
    std::mutex mutex_;
    std::optional<std::pair<std::chrono::steady_clock::time_point, std::optional<Facts>>> held_;
};

}  // namespace BackupReading

}  // namespace vantry

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantry::daemon {

// One fan the daemon forced: which fan, the mode it had before and the mode
// the daemon wrote.
struct ForcedFan {
    std::string device;    // the chip's device (realpath of hwmonN/device)
    int channel = 0;       // N of fanN_* / pwmN_*
    std::string modeFile;  // "pwm1_enable" or "fan1_manual"
    std::string before;    // the mode to put back ("5")
    std::string written;   // the mode the daemon wrote ("1")
    friend bool operator==(const ForcedFan&, const ForcedFan&) = default;
};

// The fans the daemon must hand back, kept in a file only its own user can
// read or write (mode 0600, written atomically), so a daemon that dies leaves
// them for the next start or the service's stop step. A file that is not a
// plain file of the daemon's own user, or that does not decode, is ignored.
// Not thread-safe: used under the fan engine's lock.
class FanHandBackRecord {
public:
    // Reads the record at `path` (none there: empty).
    explicit FanHandBackRecord(std::string path);

    const std::vector<ForcedFan>& fans() const { return fans_; }
    const ForcedFan* find(const std::string& device, int channel) const;

    // Adds or replaces the fan's entry and saves; false when the file could
    // not be written (the entry is kept in memory all the same).
    bool put(ForcedFan fan);
    // Drops the fan's entry and saves.
    bool drop(const std::string& device, int channel);
    // Keeps only the given entries and saves.
    bool replace(std::vector<ForcedFan> fans);

    const std::string& path() const { return path_; }

private:
    bool save() const;

    std::string path_;
    std::vector<ForcedFan> fans_;
};

}  // namespace vantry::daemon

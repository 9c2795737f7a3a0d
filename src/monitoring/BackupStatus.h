#pragma once

#include "base/Dates.h"

#include <optional>
#include <variant>

namespace vantry {

// The Time Machine state the overview shows.
namespace BackupStates {
struct Running {
    std::optional<double> progress;  // 0...1 when the status reports it
    friend bool operator==(const Running&, const Running&) = default;
};
struct Idle {
    Date latest{};
    friend bool operator==(const Idle&, const Idle&) = default;
};
struct Unknown {
    friend bool operator==(const Unknown&, const Unknown&) = default;
};
struct NotConfigured {
    friend bool operator==(const NotConfigured&, const NotConfigured&) = default;
};
}  // namespace BackupStates

using BackupStatus =
    std::variant<BackupStates::Running, BackupStates::Idle, BackupStates::Unknown, BackupStates::NotConfigured>;

// The desktop's backup tool a reading came from.
enum class BackupTool { dejaDup, timeshift };

inline const char* backupToolName(BackupTool tool) { return tool == BackupTool::timeshift ? "Timeshift" : "Déjà Dup"; }

// A reading with the tool that gave it; the tool is unknown when none said.
struct BackupAnswer {
    BackupStatus status;
    std::optional<BackupTool> tool;
    friend bool operator==(const BackupAnswer&, const BackupAnswer&) = default;
};

}  // namespace vantry

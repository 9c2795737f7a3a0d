#pragma once

#include "docket/DocketTask.h"
#include "model/DesktopSection.h"
#include "platform/SettingsPane.h"

#include <functional>

namespace vantry {

class AppsState;
class CleanServicing;
class DocketRefresh;
class DocketState;
class MemoryServicing;
class ProcessServicing;

// What the digest's verbs reach. A service that is absent is an empty slot
// or callback, and a verb that needs it then does nothing, records nothing.
struct DocketReach {
    std::function<void(DesktopSection)> navigate;
    std::function<void()> showMemoryRescue;
    CleanServicing* clean = nullptr;
    ProcessServicing* processes = nullptr;
    MemoryServicing* memory = nullptr;
    AppsState* apps = nullptr;
    // The quick tools service's microphone switch.
    std::function<void(bool muted)> setMicMuted;
    // The permissions service: the settings where Full Disk Access is given.
    std::function<void()> openFullDiskAccessSettings;
    // The shell's settings-pane opener; empty once the shell is gone.
    std::function<bool(SettingsPane)> openSettingsPane;
    // The ask service brought forward (and warmed when it is ready).
    std::function<void()> focusAsk;
};

// Runs a task's verb: by its kind it opens a section, starts a scan, turns
// the microphone back on, closes or quits the culprit, opens a settings pane
// or asks the overview page for its review sheet. It never waits for the
// work it starts. The microphone's receipt is recorded once its service was
// asked; a quit or close waits, saying "Quitting <name>…", until the process
// it names (by pid and start time, from the process reading the task was
// built from) has ended, and records its receipt only then.
void performDocketTask(const DocketTask& task, DocketReach& reach, DocketRefresh& refresh, DocketState& state);

// The ask offered at any time.
void askFromDocket(DocketReach& reach);

}  // namespace vantry

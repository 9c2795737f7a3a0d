#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The program: the application with its status item and two windows (the
// main window, titled by the page it shows, shown at launch unless the app
// lives in its status item only and a tray shows it there, and
// "Build-aware cleaning"),
// the application delegate, the single-instance hand-off and the quit
// requests.
class VantryApp {
public:
    static int run(int argc, char** argv);

    // False when "vantry.menuBarOnly" is stored true.
    static bool presentsDashboardAtLaunch();

    // The pid after "--after-pid" (a relaunch names the copy it replaces),
    // when it is a plain decimal number.
    static std::optional<pid_t> relaunchedAfter(const std::vector<std::string>& arguments);

    static constexpr std::chrono::seconds kReturnFreedMemoryInterval{30};

    // When the launch has settled: its last one-off reading (the polling
    // jobs' launch fires) has run, with time for it to finish.
    static std::chrono::seconds launchSettledDelay();
    static constexpr std::chrono::seconds kLaunchReadingAllowance{10};
    // The windows' closing (or minimising) and the jobs' slower hidden pace have set in.
    static constexpr std::chrono::seconds kWindowsClosedSettleDelay{5};
    // How long no package reaction (a survey of the apps, an updates reading) has ended.
    static constexpr std::chrono::seconds kPackageChangesSettleDelay{10};
    // When a settled round of package changes gives the pages back: once the
    // file pages have grown 4 MB since the last give-back (what is kept above
    // its level), or whenever the app's resident size has reached 40 MB, well
    // within the 45 MB the app is allowed at rest.
    static constexpr std::size_t kPackageGiveBackGrowth = 4 * 1024 * 1024;
    static constexpr std::size_t kPackageGiveBackCeiling = 40 * 1024 * 1024;
    // At rest, the pages the periodic readings fault in go back once the
    // app holds 46 MB and they have grown 1 MB since the last give-back, at
    // most every 2 minutes: the app stays under 50 MB at rest.
    static constexpr std::size_t kRestGiveBackGrowth = 1024 * 1024;
    static constexpr std::size_t kRestGiveBackCeiling = 46 * 1024 * 1024;
    static constexpr std::chrono::seconds kRestGiveBackSpacing{120};
};

}  // namespace vantry

#pragma once

#include <chrono>

namespace vantry {

// The program: the application with its status item and two windows (the
// main window "Vantry — Status", shown at launch unless the app lives in
// the menu bar only and a tray shows it there, and "Build-aware cleaning"),
// the application delegate, the single-instance hand-off and the quit
// requests.
class VantryApp {
public:
    static int run(int argc, char** argv);

    // False when "vantry.menuBarOnly" is stored true.
    static bool presentsDashboardAtLaunch();

    static constexpr int kAllocatorArenas = 2;
    static constexpr std::chrono::seconds kReturnFreedMemoryInterval{30};
};

}  // namespace vantry

#pragma once

namespace vantry {

// The program: the application with its two windows ("Vantry — Status",
// shown at launch unless the app lives in the menu bar only, and
// "Build-aware cleaning"), the application delegate, the single-instance
// hand-off and the quit requests.
class VantryApp {
public:
    static int run(int argc, char** argv);

    // The main window is shown at launch unless "vantry.menuBarOnly" is stored true.
    static bool presentsDashboardAtLaunch();
};

}  // namespace vantry

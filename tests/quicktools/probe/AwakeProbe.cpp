// A process that starts one Keep Awake child through the app's launcher and
// then waits to be killed, for the tests of a child that must end with it:
//   vantry_awake_probe <program> [argument...]
// prints "started" once the child runs, "absent" (exit 2) when it could not.
#include "quicktools/services/AwakeChildLauncher.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 2) return 2;
    std::vector<std::string> arguments(argv + 2, argv + argc);
    vantry::ProcessAwakeChildLauncher launcher;
    auto child = launcher.launch(argv[1], arguments, [](vantry::AwakeChildEnd) { QCoreApplication::exit(3); });
    if (!child) {
        std::puts("absent");
        return 2;
    }
    std::puts("started");
    std::fflush(stdout);
    return application.exec();
}

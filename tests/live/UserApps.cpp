/*
 * Gives a fixture home small programs with desktop entries, and later runs them as the app's user.
 * The change queued by prepare writes the files, and Running starts them from the same paths, so
 * the home must have been prepared before a Running is made. The list of names and the path rule
 * are shared by both sides, which keeps what is installed and what is started in step.
 */
#include "live/UserApps.h"

#include "live/LiveRun.h"
#include "live/LiveSession.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace vantry::live::userApps {

namespace {

namespace fs = std::filesystem;

// For "Marble" this gives opt/Marble/Marble under the home: a folder of its own, and the program
// in it.
fs::path programOf(const fs::path& home, const std::string& name) { return home / "opt" / name / name; }

}  // namespace

void install(const fs::path& home, const fs::path& tool, const fs::path& program, const std::string& name,
             const std::string& arguments) {
    fs::create_directories(program.parent_path());
    std::error_code error;
    fs::copy_file(tool, program, fs::copy_options::overwrite_existing, error);
    ::chmod(program.c_str(), 0755);
    const fs::path entry = home / ".local/share/applications" / ("org.example." + name + ".desktop");
    fs::create_directories(entry.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the entry is fully
    // written when install returns.
    std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=" << program.string() << " "
                         << arguments << "\n";
}

const std::vector<std::string>& names() {
    static const std::vector<std::string> all{"Marble", "Cobble"};
    return all;
}

void prepare(LiveFixture& fixture) {
    fixture.changes.push_back([](const fs::path& home) {
        for (const std::string& name : names()) install(home, "/bin/sleep", programOf(home, name), name, "infinity");
    });
}

// A program that does not start is reported and the loop goes on, so one failure does not hide the
// next.
Running::Running(LiveRun& run) {
    for (const std::string& name : names()) {
        auto process = std::make_unique<QProcess>();
        run.session().runAsUser(*process);
        run.ring().add("start " + name + " from its entry as the app's user");
        process->start(QString::fromStdString(programOf(run.session().home(), name).string()), {QStringLiteral("infinity")});
        if (!process->waitForStarted(5000)) {
            run.fail("the fixture program " + name + " did not start", "setup");
            started_ = false;
        }
        processes_.push_back(std::move(process));
    }
}

// Each process is waited for after its kill, up to 3 seconds, before its QProcess is destroyed.
Running::~Running() {
    for (const auto& process : processes_) {
        process->kill();
        process->waitForFinished(3000);
    }
}

}  // namespace vantry::live::userApps

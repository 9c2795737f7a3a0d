#include "quicktools/services/AwakeChildLauncher.h"

#include "platform/CommandRunner.h"
#include "platform/Subprocess.h"

#include <QPointer>
#include <QProcess>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace vantry {

namespace {

class ProcessAwakeChild final : public AwakeChild {
public:
    explicit ProcessAwakeChild(QProcess* process) : process_(process) {}
    ~ProcessAwakeChild() override { end(); }

    void end() override {
        if (!process_) return;
        QProcess* process = process_.data();
        process_.clear();
        QObject::disconnect(process, &QProcess::finished, nullptr, nullptr);
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        if (process->state() == QProcess::NotRunning) {
            process->deleteLater();
            return;
        }
        // Not yet reaped, so the group is still this child's.
        const auto pid = static_cast<pid_t>(process->processId());
        if (pid > 1) ::kill(-pid, SIGTERM);
    }

private:
    QPointer<QProcess> process_;
};

std::unique_ptr<AwakeChild> start(const std::string& program, const std::vector<std::string>& arguments,
                                  std::function<void(const std::string&)> line,
                                  std::function<void(AwakeChildEnd)> exited) {
    const auto resolved = resolveProgram(program);
    if (!resolved) return nullptr;
    const QString path = QString::fromStdString(*resolved);
    auto* process = new QProcess;
    QStringList list;
    for (const auto& argument : arguments) list << QString::fromStdString(argument);
    process->setProgram(path);
    process->setArguments(list);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    if (line) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process->setProcessEnvironment(environment);
        QObject::connect(process, &QProcess::readyReadStandardOutput, process, [process, line] {
            while (process->canReadLine()) {
                QByteArray text = process->readLine();
                if (text.endsWith('\n')) text.chop(1);
                line(sanitizeUtf8(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))));
            }
        });
    } else {
        process->setStandardOutputFile(QProcess::nullDevice());
    }
    // The child holds something for the app only while the app lives: when
    // the app ends, however it ends, the kernel sends the child SIGTERM (and
    // systemd-inhibit passes its end on to what it runs). A parent gone
    // before the request took is caught by the pid check.
    const pid_t parent = ::getpid();
    process->setChildProcessModifier([parent] {
        ::setpgid(0, 0);
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent) ::_exit(127);
    });
    process->start();
    if (!process->waitForStarted(5000)) {
        process->kill();
        process->waitForFinished(1000);
        delete process;
        return nullptr;
    }
    QObject::connect(process, &QProcess::finished, process,
                     [process, exited = std::move(exited)](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (exited) exited({status == QProcess::CrashExit, code});
                     });
    return std::make_unique<ProcessAwakeChild>(process);
}

}  // namespace

std::unique_ptr<AwakeChild> ProcessAwakeChildLauncher::launch(const std::string& program,
                                                             const std::vector<std::string>& arguments,
                                                             std::function<void(AwakeChildEnd)> exited) {
    return start(program, arguments, nullptr, std::move(exited));
}

std::unique_ptr<AwakeChild> ProcessAwakeChildLauncher::launchReading(const std::string& program,
                                                                    const std::vector<std::string>& arguments,
                                                                    std::function<void(const std::string&)> line,
                                                                    std::function<void(AwakeChildEnd)> exited) {
    return start(program, arguments, std::move(line), std::move(exited));
}

}  // namespace vantry

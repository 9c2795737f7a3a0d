#include "app/services/QuitRequests.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace vantry {

namespace {

constexpr std::array kQuitSignals{SIGTERM, SIGINT, SIGHUP};

std::atomic<int> writeEnd{-1};

void onSignal(int number) {
    int saved = errno;
    int fd = writeEnd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        auto byte = static_cast<unsigned char>(number);
        [[maybe_unused]] auto written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

QuitRequests::QuitRequests(QObject* parent) : QObject(parent) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        log_.error("Termination signals cannot be caught; they end the app without its quit steps.");
    } else {
        readEnd_ = ends[0];
        writeEnd.store(ends[1]);
        notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &QuitRequests::readSignals);
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int number : kQuitSignals) ::sigaction(number, &action, nullptr);
    }
    if (auto* application = QCoreApplication::instance()) application->installEventFilter(this);
}

QuitRequests::~QuitRequests() {
    if (auto* application = QCoreApplication::instance()) application->removeEventFilter(this);
    if (readEnd_ < 0) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int number : kQuitSignals) ::sigaction(number, &action, nullptr);
    ::close(writeEnd.exchange(-1));
    ::close(readEnd_);
}

void QuitRequests::readSignals() {
    unsigned char numbers[32];
    for (;;) {
        ssize_t count = ::read(readEnd_, numbers, sizeof numbers);
        if (count <= 0) break;
        for (ssize_t index = 0; index < count; ++index) {
            log_.notice("Signal {} asked the app to quit.", static_cast<int>(numbers[index]));
            emit requested(numbers[index]);
        }
    }
}

bool QuitRequests::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        emit requested(0);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vantry

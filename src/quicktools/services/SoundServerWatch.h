#pragma once

#include "quicktools/services/AwakeChildLauncher.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace vantry {

// Follows the sound server through `pactl subscribe`, a child that lives as
// long as the app: each event on a source or on the server asks for the
// microphone to be read again, a burst of them once, one read at a time
// (one more when asked meanwhile, so the last answer is the newest). The server may start
// or stop, and pactl be installed, after launch: a child that ends (no
// server, the server gone) or cannot start (no pactl) is tried again after
// a wait that doubles up to its longest, and every new child or ending asks
// for a read too, so the switch says the server is there or gone. Main
// thread only.
class SoundServerWatch final : public QObject {
    Q_OBJECT
public:
    struct Timing {
        // Events closer together than this are read once.
        std::chrono::milliseconds gathering{150};
        std::chrono::milliseconds firstRetry{1'000};
        std::chrono::milliseconds longestRetry{60'000};
        // A child that lived this long was following; the next wait starts over.
        std::chrono::milliseconds settled{30'000};
    };

    SoundServerWatch(std::shared_ptr<AwakeChildLauncher> launcher, std::function<QCoro::Task<>()> readAgain,
                     Timing timing, QObject* parent = nullptr);
    ~SoundServerWatch() override;

    // Starts the first child; nothing is read for it (the launch reads the switches).
    void start();

private:
    void launch(bool readOnStart);
    void ended();
    void tryAgainLater();
    void line(const std::string& text);
    static QCoro::Task<> read(QPointer<SoundServerWatch> self);

    std::shared_ptr<AwakeChildLauncher> launcher_;
    std::function<QCoro::Task<>()> readAgain_;
    bool reading_ = false;
    bool askedAgain_ = false;
    Timing timing_;
    std::unique_ptr<AwakeChild> child_;
    std::chrono::steady_clock::time_point startedAt_;
    std::chrono::milliseconds nextWait_;
    // Each child's number, so a late report of one ended is ignored.
    std::uint64_t generation_ = 0;
    bool saidAbsent_ = false;
    QTimer gather_;
    QTimer retry_;
};

}  // namespace vantry

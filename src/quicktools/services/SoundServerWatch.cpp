#include "quicktools/services/SoundServerWatch.h"

#include "platform/Log.h"
#include "quicktools/QuickToolReplies.h"

#include <algorithm>

namespace vantry {

namespace {
const Log& watchLog() {
    static const Log log("quicktools");
    return log;
}
}  // namespace

SoundServerWatch::SoundServerWatch(std::shared_ptr<AwakeChildLauncher> launcher,
                                   std::function<QCoro::Task<>()> readAgain, Timing timing, QObject* parent)
    : QObject(parent),
      launcher_(std::move(launcher)),
      readAgain_(std::move(readAgain)),
      timing_(timing),
      nextWait_(timing.firstRetry) {
    gather_.setSingleShot(true);
    gather_.setInterval(timing_.gathering);
    connect(&gather_, &QTimer::timeout, this, [this] { read(QPointer(this)); });
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, [this] { launch(true); });
}

SoundServerWatch::~SoundServerWatch() {
    if (child_) child_->end();
}

void SoundServerWatch::start() { launch(false); }

QCoro::Task<> SoundServerWatch::read(QPointer<SoundServerWatch> self) {
    if (!self || !self->readAgain_) co_return;
    if (self->reading_) {
        self->askedAgain_ = true;
        co_return;
    }
    self->reading_ = true;
    do {
        self->askedAgain_ = false;
        co_await self->readAgain_();
    } while (self && self->askedAgain_);
    if (self) self->reading_ = false;
}

void SoundServerWatch::launch(bool readOnStart) {
    if (!launcher_ || child_) return;
    const std::uint64_t generation = ++generation_;
    QPointer self(this);
    child_ = launcher_->launchReading(
        "pactl", {"subscribe"},
        [self, generation](const std::string& text) {
            if (self && self->generation_ == generation) self->line(text);
        },
        [self, generation](AwakeChildEnd) {
            if (self && self->generation_ == generation) self->ended();
        });
    if (!child_) {
        if (!saidAbsent_) watchLog().info("the sound server is not followed: pactl cannot be started");
        saidAbsent_ = true;
        tryAgainLater();
        return;
    }
    saidAbsent_ = false;
    startedAt_ = std::chrono::steady_clock::now();
    // A server that came since the last child may hold another volume.
    if (readOnStart) gather_.start();
}

void SoundServerWatch::line(const std::string& text) {
    if (QuickToolReplies::soundEventTouchesInput(text) && !gather_.isActive()) gather_.start();
}

void SoundServerWatch::ended() {
    child_.reset();
    if (std::chrono::steady_clock::now() - startedAt_ >= timing_.settled) nextWait_ = timing_.firstRetry;
    // The server may have gone with it: the switch says so at the read.
    if (!gather_.isActive()) gather_.start();
    tryAgainLater();
}

void SoundServerWatch::tryAgainLater() {
    retry_.start(nextWait_);
    nextWait_ = std::min(nextWait_ * 2, timing_.longestRetry);
}

}  // namespace vantry

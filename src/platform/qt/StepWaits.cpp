#include "platform/qt/StepWaits.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace vantry {

StepWaits::StepWaits(Show show, std::chrono::milliseconds after, QObject* parent)
    : QObject(parent), show_(std::move(show)), after_(after) {}

void StepWaits::begin(const std::string& key, const ToolStep& step) {
    Watch& watch = watches_[key];
    const bool hadSaid = watch.said.has_value();
    watch.said.reset();
    const std::uint64_t serial = watch.serial = ++serial_;
    if (hadSaid && show_) show_(key, std::nullopt);
    QTimer::singleShot(after_, this, [this, key, serial, sentence = waitingSentence(step)] {
        const auto found = watches_.find(key);
        if (found == watches_.end() || found->second.serial != serial) return;
        found->second.said = sentence;
        if (show_) show_(key, sentence);
    });
}

void StepWaits::end(const std::string& key) {
    acts_.erase(key);
    const auto found = watches_.find(key);
    if (found == watches_.end()) return;
    const bool hadSaid = found->second.said.has_value();
    watches_.erase(found);
    if (hadSaid && show_) show_(key, std::nullopt);
}

void StepWaits::beginOfAct(const std::string& key, const ToolStep& step, std::uint64_t act) {
    const auto current = acts_.find(key);
    if (current == acts_.end() || current->second != act) return;
    begin(key, step);
}

std::function<void(const ToolStep&)> StepWaits::hookFor(std::string key) {
    QPointer<StepWaits> self(this);
    const std::uint64_t act = acts_[key] = ++actSerial_;
    return [self, key = std::move(key), act](const ToolStep& step) {
        // A hook runs on the chain's own thread: the watcher is reached on
        // its own, and only while it is there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, key, step, act] { if (self) self->beginOfAct(key, step, act); },
            Qt::QueuedConnection);
    };
}

std::optional<std::string> StepWaits::saying(const std::string& key) const {
    const auto found = watches_.find(key);
    if (found == watches_.end()) return std::nullopt;
    return found->second.said;
}

}  // namespace vantry

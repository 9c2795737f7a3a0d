#include "quicktools/services/QuickToolsService.h"

#include "model/services/QuickToolsState.h"
#include "quicktools/QuickToolOutcomes.h"

namespace vantry {

// The microphone switch of the quick tools service: the mute and unmute,
// and the volume read again as the sound server tells of a change.

void QuickToolsService::setMicMuted(bool mute) { micTask(QPointer(this), mute, savedInputVolume_); }

QCoro::Task<> QuickToolsService::micTask(QPointer<QuickToolsService> self, bool mute, int saved) {
    if (!self) co_return;
    auto commands = self->parts_.commands;
    self->stepBegins(QuickToolID::mic, QuickToolOutcomes::micStep(mute));
    auto changing = self->offMain_.run(QualityOfService::userInitiated,
                               [commands, mute, saved] { return applyMicMute(*commands, mute, saved); });
    const MicChange change = co_await changing;
    if (!self) co_return;
    self->stepsEnd(QuickToolID::mic);
    // A read under way began before this change.
    if (self->micReading_) self->micReadAsked_ = true;
    self->noteMicEnding(change.outcome);
    if (!change.took) {
        self->toast(QuickToolOutcomes::micSentence(change.outcome, mute), ToastStyle::error, "exclamationmark.triangle");
        co_return;
    }
    if (mute) self->savedInputVolume_ = change.remember;
    self->parts_.state->setMicMuted(mute);
    self->toast(mute ? "Microphone muted (system input)" : "Microphone unmuted", ToastStyle::info,
                mute ? "mic.slash.fill" : "mic.fill");
}

void QuickToolsService::showVolume(const VolumeReading& volume) {
    noteMicEnding(volume.outcome);
    if (volume.percent && *volume.percent >= 0) parts_.state->setMicMuted(*volume.percent == 0);
}

QCoro::Task<> QuickToolsService::micAgainTask(QPointer<QuickToolsService> self) {
    if (!self) co_return;
    if (self->micReading_) {
        self->micReadAsked_ = true;
        co_return;
    }
    self->micReading_ = true;
    do {
        self->micReadAsked_ = false;
        auto commands = self->parts_.commands;
        auto asking = self->offMain_.run(QualityOfService::utility, [commands] { return readVolume(*commands); });
        const VolumeReading volume = co_await asking;
        if (!self) co_return;
        if (!self->micReadAsked_) self->showVolume(volume);
    } while (self->micReadAsked_);
    self->micReading_ = false;
}

}  // namespace vantry

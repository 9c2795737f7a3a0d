/*
 * Keeps the values of a free-up run and signals when one differs from what is stored. Progress and
 * the sub line share one signal and the result fields share another, so a listener rereads its
 * whole group.
 */
#include "monitoring/services/FreeingState.h"

#include "base/services/StateFields.h"

namespace vantry {

FreeingState::FreeingState(QObject* parent) : QObject(parent) {}

void FreeingState::setProgress(double progress) {
    if (assignIfChanged(progress_, progress)) emit progressChanged();
}

void FreeingState::setSub(QString sub) {
    if (assignIfChanged(sub_, std::move(sub))) emit progressChanged();
}

void FreeingState::setFreedTitle(QString title) {
    if (assignIfChanged(freedTitle_, std::move(title))) emit resultChanged();
}

void FreeingState::setFreedMeasuredGB(double gb) {
    if (assignIfChanged(freedMeasuredGB_, gb)) emit resultChanged();
}

void FreeingState::setFreedFreeNow(QString text) {
    if (assignIfChanged(freedFreeNow_, std::move(text))) emit resultChanged();
}

// Passing nullopt over a stored text counts as a change and clears it; nullopt over nullopt emits
// nothing.
void FreeingState::setFreedHold(std::optional<QString> hold) {
    if (assignIfChanged(freedHold_, std::move(hold))) emit resultChanged();
}

void FreeingState::setFreedEnded(QStringList ended) {
    if (assignIfChanged(freedEnded_, std::move(ended))) emit resultChanged();
}

void FreeingState::setHealthDelta(int points) {
    if (assignIfChanged(healthDelta_, points)) emit resultChanged();
}

}  // namespace vantry

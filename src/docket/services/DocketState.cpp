/*
 * Keeps the digest's memory and signals changes to it. An observe pass runs the urgent ids and
 * tasks through the dwell and the remembered order and ends an old receipt; marks then offers the
 * results to the assembly, whose digest comes back through setDocket. Only the mutes are written
 * to the preferences; the rest starts empty with each new object.
 */
#include "docket/services/DocketState.h"

#include "base/services/StateFields.h"
#include "model/AppDefaults.h"

namespace vantry {

namespace {

std::set<std::string> storedMutes(PreferenceDomain& defaults) {
    auto value = defaults.object(DocketState::kMutedKey);
    const auto* array = value ? value->asArray() : nullptr;
    if (!array) return {};
    std::set<std::string> keys;
    for (const auto& element : *array) {
        const auto* key = element.asString();
        // One wrong element empties the whole result: ["a", 3, "b"] gives no mutes, not a and b.
        if (!key) return {};  // not an array of strings: no mutes
        keys.insert(*key);
    }
    return keys;
}

}  // namespace

DocketState::DocketState(QObject* parent, std::shared_ptr<PreferenceDomain> defaults)
    : QObject(parent), defaults_(defaults ? std::move(defaults) : AppDefaults::storePointer()) {
    muted_ = storedMutes(*defaults_);
}

void DocketState::setFrozen(std::vector<std::string> frozen) {
    if (assignIfChanged(frozen_, std::move(frozen))) emit frozenChanged();
}

void DocketState::setActedAt(std::optional<Date> at) {
    if (assignIfChanged(actedAt_, at)) emit receiptChanged();
}

void DocketState::setReceiptFor(std::optional<std::string> id) {
    if (assignIfChanged(receiptFor_, std::move(id))) emit receiptChanged();
}

void DocketState::setOpensReview(std::optional<DocketReview> review) {
    if (assignIfChanged(opensReview_, review)) emit reviewChanged();
}

void DocketState::observe(const std::set<std::string>& urgentIDs, const std::vector<DocketTask>& tasks, Date now) {
    auto settled = dwell_.update(urgentIDs, now);
    if (assignIfChanged(settled_, std::move(settled))) emit settledChanged();
    setFrozen(frozenOrder(frozen_, tasks));
    // No timer ends a receipt: one 2.5 s old stays, and the first observe at 2.8 s or later clears
    // its id, leaving actedAt_ as it was.
    if (receiptFor_ && actedAt_ &&
        std::chrono::duration<double>(now - *actedAt_).count() >= kReceiptSeconds)
        setReceiptFor(std::nullopt);
}

void DocketState::skip(const std::string& id) {
    skipped_.insert(id);
    emit skippedChanged();
}

void DocketState::mute(const std::string& key) {
    muted_.insert(key);
    saveMutes();
    emit mutedChanged();
}

void DocketState::unmuteAll() {
    muted_.clear();
    saveMutes();
    emit mutedChanged();
}

void DocketState::unskipAll() {
    skipped_.clear();
    emit skippedChanged();
}

void DocketState::forget(const std::string& id) {
    dwell_.forget(id);
    // settled_ is the result of the last observe, so dropping the dwell alone would leave the id
    // settled until the next one.
    settled_.erase(id);
    emit settledChanged();
}

void DocketState::recordReceipt(const std::string& id, Date now) {
    // The time goes first, so a listener told of the new id already reads the new time.
    setActedAt(now);
    setReceiptFor(id);
    forget(id);
}

void DocketState::setEnding(const std::string& id, Ending ending) {
    endings_[id] = std::move(ending);
    emit endingsChanged();
}

void DocketState::dropEnding(const std::string& id) {
    if (endings_.erase(id) > 0) emit endingsChanged();
}

void DocketState::setDocket(Docket docket) {
    if (!assignIfChanged(docket_, std::move(docket))) return;
    // needsYou_ is settled before docketChanged goes out, so listeners read a matching pair. Three
    // tasks in a complete digest publish 3; three in an incomplete one publish no count.
    const int count = static_cast<int>(docket_.tasks.size());
    // A count of the readings that answered so far would read as the whole.
    if (!docket_.complete) needsYou_.restart();
    else needsYou_.publish(count, count == 0 ? Outcome::nothing() : Outcome::succeeded());
    emit docketChanged();
}

void DocketState::saveMutes() {
    PropertyValue::Array keys;
    for (const auto& key : muted_) keys.emplace_back(key);
    defaults_->set(kMutedKey, PropertyValue(std::move(keys)));
}

}  // namespace vantry

#include "feedback/services/FeedbackState.h"

namespace vantry {

FeedbackState::FeedbackState(QObject* parent) : QObject(parent) {}

template <class T>
void FeedbackState::assign(T& field, const T& value) {
    if (field == value) return;
    field = value;
    emit changed();
}

void FeedbackState::setPhase(Phase phase) { assign(phase_, phase); }
void FeedbackState::setDraft(const FeedbackDraft& draft) { assign(draft_, draft); }

void FeedbackState::setMessage(const std::string& message) {
    FeedbackDraft draft = draft_;
    draft.message = message;
    setDraft(draft);
}

void FeedbackState::setReplyTo(const std::string& replyTo) {
    FeedbackDraft draft = draft_;
    draft.replyTo = replyTo;
    setDraft(draft);
}

void FeedbackState::setIncludeCrashReportFlag(bool on) {
    FeedbackDraft draft = draft_;
    draft.includeCrashReport = on;
    setDraft(draft);
}

void FeedbackState::setEnvironment(const std::optional<FeedbackEnvironment>& environment) {
    assign(environment_, environment);
}
void FeedbackState::setProblem(const std::optional<FeedbackProblem>& problem) { assign(problem_, problem); }
void FeedbackState::setRefused(bool refused) { assign(refused_, refused); }
void FeedbackState::setUndelivered(bool undelivered) { assign(undelivered_, undelivered); }
void FeedbackState::setPage(Page page) { assign(page_, page); }

void FeedbackState::reset() {
    const bool changedAny = phase_ != Phase::composing || draft_ != FeedbackDraft{} || diagnostics_ ||
                            crashReport_ || problem_ || refused_ || undelivered_ || page_ != Page::compose;
    phase_ = Phase::composing;
    draft_ = FeedbackDraft{};
    diagnostics_.reset();
    crashReport_.reset();
    problem_.reset();
    refused_ = false;
    undelivered_ = false;
    page_ = Page::compose;
    if (changedAny) emit changed();
}

void FeedbackState::clearNotices() {
    if (!problem_ && !refused_ && !undelivered_) return;
    problem_.reset();
    refused_ = false;
    undelivered_ = false;
    emit changed();
}

void FeedbackState::setDiagnostics(const std::optional<FeedbackDiagnostics>& diagnostics) {
    FeedbackDraft draft = draft_;
    draft.includeDiagnostics = diagnostics.has_value();
    if (diagnostics_ == diagnostics && draft_ == draft) return;
    diagnostics_ = diagnostics;
    draft_ = draft;
    emit changed();
}

void FeedbackState::setCrashReport(const std::optional<FeedbackCrashReport>& report) {
    FeedbackDraft draft = draft_;
    if (!report) draft.includeCrashReport = false;
    if (crashReport_ == report && draft_ == draft) return;
    crashReport_ = report;
    draft_ = draft;
    emit changed();
}

}  // namespace vantry

#include "feedback/services/FeedbackService.h"

#include "base/SystemErrorText.h"

#include "base/services/BackgroundLane.h"
#include "feedback/FeedbackContext.h"
#include "feedback/FeedbackProblem.h"
#include "feedback/FeedbackText.h"
#include "feedback/services/FeedbackClient.h"
#include "feedback/services/FeedbackState.h"
#include "model/AppDefaults.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"
#include "ui/MotionAnimating.h"

namespace vantry {

namespace {

const Log& serviceLog() {
    static const Log instance("feedback");
    return instance;
}

QCoro::Task<> searchCrashReports(QPointer<FeedbackService> self, FeedbackCrashFinder finder,
                                 std::chrono::system_clock::time_point now, FeedbackState* state) {
    auto search = runOffMain(QualityOfService::utility, [finder = std::move(finder), now] { return finder.latest(now); });
    std::optional<FeedbackCrashReport> report = co_await search;
    if (!self) co_return;
    state->setCrashReport(report);
    emit self->crashSearchFinished();
}

QCoro::Task<> deliver(QPointer<FeedbackService> self, std::shared_ptr<FeedbackClient> client,
                      FeedbackSubmission submission, FeedbackState* state, MotionAnimating* motion) {
    auto sending = client->send(submission);
    const FeedbackClient::Outcome outcome = co_await sending;
    if (!self) co_return;
    switch (outcome.kind) {
        case FeedbackClient::Outcome::Kind::delivered:
            // A message without an address forgets the old one too.
            AppDefaults::store().set(FeedbackService::kReplyToKey, PropertyValue(submission.replyTo.value_or("")));
            motion->animate(MotionKind::standard, [state] { state->setPhase(FeedbackState::Phase::sent); });
            break;
        case FeedbackClient::Outcome::Kind::refused:
            serviceLog().error("feedback refused: {}", outcome.reason);
            state->setPhase(FeedbackState::Phase::composing);
            state->setRefused(true);
            break;
        case FeedbackClient::Outcome::Kind::undelivered:
            state->setPhase(FeedbackState::Phase::composing);
            state->setUndelivered(true);
            break;
    }
}

}  // namespace

FeedbackService::FeedbackService(FeedbackState& state, MotionAnimating& motion, FeedbackCrashFinder finder,
                                 FeedbackRelayEndpoint endpoint, std::shared_ptr<FeedbackClient> client,
                                 Hooks hooks, QObject* parent)
    : QObject(parent),
      state_(state),
      motion_(motion),
      finder_(std::move(finder)),
      endpoint_(std::move(endpoint)),
      client_(std::move(client)),
      hooks_(std::move(hooks)) {}

FeedbackService::~FeedbackService() = default;

bool FeedbackService::sendingConfigured() const { return client_ && client_->isConfigured(); }

FeedbackEnvironment FeedbackService::currentEnvironment() const {
    return hooks_.environment ? hooks_.environment() : currentFeedbackEnvironment(SystemRoot::root());
}

FeedbackDiagnostics FeedbackService::currentDiagnostics() const {
    std::vector<std::string> granted = hooks_.grantedPermissions ? hooks_.grantedPermissions() : std::vector<std::string>{};
    if (hooks_.diagnostics) return hooks_.diagnostics(std::move(granted));
    return diagnosticsFrom(currentMachineReadings(std::move(granted)));
}

void FeedbackService::startCrashSearch() {
    const auto now = hooks_.now ? hooks_.now() : std::chrono::system_clock::now();
    // Each opening searches anew; whichever search finishes last decides.
    searchCrashReports(QPointer<FeedbackService>(this), finder_, now, &state_);
}

void FeedbackService::open() {
    if (state_.phase() == FeedbackState::Phase::sent) state_.reset();
    state_.clearNotices();
    state_.setEnvironment(currentEnvironment());
    if (state_.draft().includeDiagnostics && !state_.diagnostics()) state_.setDiagnostics(currentDiagnostics());
    if (trimmedFeedbackText(state_.draft().replyTo).empty()) {
        const std::optional<PropertyValue> saved = AppDefaults::store().object(kReplyToKey);
        const std::string* address = saved ? saved->asString() : nullptr;
        if (address && FeedbackProblem::isAddress(*address)) state_.setReplyTo(*address);
    }
    startCrashSearch();
    if (hooks_.openWindow) hooks_.openWindow();
    if (hooks_.isShown && hooks_.isShown()) return;
    motion_.animate(MotionKind::quick, [this] {
        if (hooks_.setShown) hooks_.setShown(true);
    });
}

std::optional<FeedbackSubmission> FeedbackService::submission() {
    const FeedbackEnvironment environment = state_.environment().value_or(currentEnvironment());
    return FeedbackSubmission::build(state_.draft(), environment, state_.diagnostics(), state_.crashReport());
}

void FeedbackService::send() {
    if (state_.phase() != FeedbackState::Phase::composing) return;
    if (auto problem = FeedbackProblem::check(state_.draft().message, state_.draft().replyTo)) {
        state_.setProblem(problem);
        return;
    }
    std::optional<FeedbackSubmission> message = submission();
    if (!message) return;
    state_.clearNotices();
    state_.setPhase(FeedbackState::Phase::sending);
    if (!client_) {
        state_.setPhase(FeedbackState::Phase::composing);
        state_.setUndelivered(true);
        return;
    }
    deliver(QPointer<FeedbackService>(this), client_, std::move(*message), &state_, &motion_);
}

void FeedbackService::openMailDraft() {
    const std::optional<FeedbackSubmission> message = submission();
    std::optional<std::string> url;
    if (message && endpoint_.supportAddress) url = message->mailDraftURL(*endpoint_.supportAddress);
    if (url && hooks_.openURL) {
        hooks_.openURL(*url);
        return;
    }
    serviceLog().error("could not build the mailto fallback");
    if (hooks_.showToast) {
        hooks_.showToast("Couldn't open your mail app. Copy the message instead.", ToastStyle::error, "envelope");
    }
}

void FeedbackService::copyMessage() {
    const std::optional<FeedbackSubmission> message = submission();
    if (!message) return;
    if (hooks_.copyText) hooks_.copyText(message->plainText());
    if (!hooks_.showToast) return;
    if (endpoint_.supportAddress) {
        hooks_.showToast("Message copied. Send it to " + *endpoint_.supportAddress, ToastStyle::info, "doc.on.doc");
    } else {
        hooks_.showToast("Message copied.", ToastStyle::info, "doc.on.doc");
    }
}

bool FeedbackService::saveReport(const std::string& path) {
    const std::optional<FeedbackSubmission> message = submission();
    if (!message) return false;
    const auto written = writeFileAtomically(path, message->plainText() + "\n", 0600);
    if (!written) {
        serviceLog().error("the feedback report could not be saved: {}", systemErrorText(written.error()));
        if (hooks_.showToast) hooks_.showToast("The report couldn't be saved.", ToastStyle::error, "xmark.octagon");
        return false;
    }
    if (hooks_.showToast) hooks_.showToast("Report saved.", ToastStyle::success, "checkmark");
    return true;
}

std::vector<FeedbackFact> FeedbackService::facts() {
    const FeedbackEnvironment environment = state_.environment().value_or(currentEnvironment());
    std::vector<FeedbackFact> rows{{"Vantry", environment.appVersion + " (" + environment.appBuild + ")"},
                                   {"System", environment.osVersion},
                                   {"Computer", environment.architecture}};
    const FeedbackDraft& draft = state_.draft();
    if (draft.includeDiagnostics && state_.diagnostics()) {
        for (FeedbackFact& fact : state_.diagnostics()->facts()) rows.push_back(std::move(fact));
    }
    if (draft.includeCrashReport && state_.crashReport()) {
        for (FeedbackFact& fact : state_.crashReport()->facts()) rows.push_back(std::move(fact));
    }
    if (std::string address = trimmedFeedbackText(draft.replyTo); !address.empty()) {
        rows.push_back({"Email", std::move(address)});
    }
    return rows;
}

std::optional<std::string> FeedbackService::crashTranscript() {
    if (!state_.draft().includeCrashReport || !state_.crashReport()) return std::nullopt;
    std::string text;
    const std::vector<std::string> lines = state_.crashReport()->transcriptLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    return text;
}

void FeedbackService::setIncludeDiagnostics(bool on) {
    state_.setDiagnostics(on ? std::optional(currentDiagnostics()) : std::nullopt);
}

void FeedbackService::setIncludeCrashReport(bool on) { state_.setIncludeCrashReportFlag(on && state_.crashReport()); }

void FeedbackService::showDetails() { state_.setPage(FeedbackState::Page::details); }
void FeedbackService::showCompose() { state_.setPage(FeedbackState::Page::compose); }

void FeedbackService::close() {
    if (hooks_.setShown) hooks_.setShown(false);
}

}  // namespace vantry

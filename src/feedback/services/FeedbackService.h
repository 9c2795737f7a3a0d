#pragma once

#include "feedback/FeedbackCrashFinder.h"
#include "feedback/FeedbackRelayEndpoint.h"
#include "feedback/FeedbackSubmission.h"
#include "feedback/services/FeedbackServicing.h"
#include "model/ToastMessage.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

namespace vantry {

class FeedbackClient;
class FeedbackState;
class MotionAnimating;

// Everything the feedback feature does besides drawing: opens the sheet and
// prepares it, sends through the relay client and turns the outcome into the
// state, offers the mail draft, the copy and the saved report when a message
// does not get through, and remembers the last reply-to address that reached
// the relay ("vantry.feedback.replyto"). Keeps no state of its own. Main
// thread; the crash search and the send run off it and come back before they
// touch the state.
class FeedbackService : public QObject, public FeedbackServicing {
    Q_OBJECT
public:
    // What the service needs of the app around it.
    struct Hooks {
        std::function<bool()> isShown;
        std::function<void(bool)> setShown;
        // Brings the main window forward.
        std::function<void()> openWindow;
        std::function<void(const std::string&, ToastStyle, const std::string& symbol)> showToast;
        // Raw ids of the granted permissions, in catalogue order.
        std::function<std::vector<std::string>()> grantedPermissions;
        std::function<bool(const std::string& url)> openURL;
        std::function<void(const std::string& text)> copyText;
        std::function<std::chrono::system_clock::time_point()> now;
        // This app and system; the live reading when empty.
        std::function<FeedbackEnvironment()> environment;
        // The summary of this computer from the granted permissions; the live reading when empty.
        std::function<FeedbackDiagnostics(std::vector<std::string>)> diagnostics;
    };

    FeedbackService(FeedbackState& state, MotionAnimating& motion, FeedbackCrashFinder finder,
                    FeedbackRelayEndpoint endpoint, std::shared_ptr<FeedbackClient> client, Hooks hooks,
                    QObject* parent = nullptr);
    ~FeedbackService() override;

    static constexpr const char* kReplyToKey = "vantry.feedback.replyto";

    void open() override;
    void send() override;
    void openMailDraft() override;
    void copyMessage() override;
    bool saveReport(const std::string& path) override;
    std::vector<FeedbackFact> facts() override;
    std::optional<std::string> crashTranscript() override;
    void setIncludeDiagnostics(bool on) override;
    void setIncludeCrashReport(bool on) override;
    void showDetails() override;
    void showCompose() override;
    void close() override;
    bool sendingConfigured() const override;
    std::optional<std::string> supportAddress() const override { return endpoint_.supportAddress; }

    // The submission the draft makes now, or none when it fails the draft rule.
    std::optional<FeedbackSubmission> submission();

signals:
    // The crash search of an opening finished (tests wait on it).
    void crashSearchFinished();

private:
    FeedbackEnvironment currentEnvironment() const;
    FeedbackDiagnostics currentDiagnostics() const;
    void startCrashSearch();

    FeedbackState& state_;
    MotionAnimating& motion_;
    FeedbackCrashFinder finder_;
    FeedbackRelayEndpoint endpoint_;
    std::shared_ptr<FeedbackClient> client_;
    Hooks hooks_;
};

}  // namespace vantry

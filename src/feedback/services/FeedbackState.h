#pragma once

#include "feedback/FeedbackCrashReport.h"
#include "feedback/FeedbackProblem.h"
#include "feedback/FeedbackSubmission.h"

#include <QObject>

#include <optional>

namespace vantry {

// The state behind the feedback sheet. The central model owns exactly one for
// the life of the app, so a half-written message survives closing the sheet.
// The service drives the phase and the notices; the sheet writes the draft
// and the page. Every setter notifies only on a real change. Main thread only.
class FeedbackState : public QObject {
    Q_OBJECT
public:
    enum class Phase { composing, sending, sent };
    enum class Page { compose, details };

    explicit FeedbackState(QObject* parent = nullptr);

    Phase phase() const { return phase_; }
    const FeedbackDraft& draft() const { return draft_; }
    const std::optional<FeedbackEnvironment>& environment() const { return environment_; }
    const std::optional<FeedbackDiagnostics>& diagnostics() const { return diagnostics_; }
    const std::optional<FeedbackCrashReport>& crashReport() const { return crashReport_; }
    const std::optional<FeedbackProblem>& problem() const { return problem_; }
    bool refused() const { return refused_; }
    bool undelivered() const { return undelivered_; }
    Page page() const { return page_; }

    void setPhase(Phase phase);
    void setDraft(const FeedbackDraft& draft);
    void setMessage(const std::string& message);
    void setReplyTo(const std::string& replyTo);
    void setIncludeCrashReportFlag(bool on);
    void setEnvironment(const std::optional<FeedbackEnvironment>& environment);
    void setProblem(const std::optional<FeedbackProblem>& problem);
    void setRefused(bool refused);
    void setUndelivered(bool undelivered);
    void setPage(Page page);

    // A fresh start; the environment is kept.
    void reset();
    // No problem, not refused, not undelivered.
    void clearNotices();
    // Stores the summary and switches its inclusion to whether one was given.
    void setDiagnostics(const std::optional<FeedbackDiagnostics>& diagnostics);
    // Stores the report; none also switches its inclusion off, a found one
    // leaves it as it was (a report goes only once the user asks).
    void setCrashReport(const std::optional<FeedbackCrashReport>& report);

signals:
    void changed();

private:
    template <class T>
    void assign(T& field, const T& value);

    Phase phase_ = Phase::composing;
    FeedbackDraft draft_;
    std::optional<FeedbackEnvironment> environment_;
    std::optional<FeedbackDiagnostics> diagnostics_;
    std::optional<FeedbackCrashReport> crashReport_;
    std::optional<FeedbackProblem> problem_;
    bool refused_ = false;
    bool undelivered_ = false;
    Page page_ = Page::compose;
};

}  // namespace vantry

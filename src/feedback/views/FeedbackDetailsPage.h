#pragma once

#include "feedback/FeedbackFact.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace vantry {

class ClearScrollArea;
class FeedbackServicing;
class FeedbackState;
class ToggleSwitch;

// A switch with its title, and its detail under it; read as one switch with
// the detail as its hint.
class FeedbackToggleRow : public QWidget {
    Q_OBJECT
public:
    FeedbackToggleRow(const QString& title, const QString& detail, std::function<bool()> isOn,
                      std::function<void(bool)> setOn, QWidget* parent = nullptr);
    ToggleSwitch* toggle() const { return toggle_; }

private:
    ToggleSwitch* toggle_;
};

// The facts a message carries, one row each with a hairline between: the
// label, and the value verbatim at the trailing edge, both wrapping.
class FeedbackFactList : public QWidget {
    Q_OBJECT
public:
    explicit FeedbackFactList(const std::vector<FeedbackFact>& facts, QWidget* parent = nullptr);
    const std::vector<FeedbackFact>& facts() const { return facts_; }

private:
    std::vector<FeedbackFact> facts_;
};

// "What Vantry was doing" over the crash transcript, word for word, selectable.
class FeedbackCrashTranscript : public QWidget {
    Q_OBJECT
public:
    explicit FeedbackCrashTranscript(const QString& text, QWidget* parent = nullptr);
    QLabel* body() const { return body_; }

private:
    QLabel* body_;
};

// The sheet's second page, "What gets sent": the switch for the summary of
// this computer, the crash report's switch while one was found, the facts
// the message will carry and the crash transcript while it is included.
// Reads the feedback state; the switches and the facts go through the
// feedback service, which may be missing (then the list is empty and the
// switches change nothing). `back` returns to the message.
class FeedbackDetailsPage : public QWidget {
    Q_OBJECT
public:
    FeedbackDetailsPage(FeedbackState& state, std::function<FeedbackServicing*()> service, std::function<void()> back,
                        QWidget* parent = nullptr);

    QAbstractButton* backButton() const { return back_; }
    FeedbackToggleRow* diagnosticsRow() const { return diagnostics_; }
    FeedbackToggleRow* crashRow() const { return crash_; }
    FeedbackFactList* factList() const { return facts_; }
    FeedbackCrashTranscript* transcript() const { return transcript_; }

    void refresh();

private:
    FeedbackState& state_;
    std::function<FeedbackServicing*()> service_;
    QAbstractButton* back_;
    ClearScrollArea* scroll_;
    FeedbackToggleRow* diagnostics_ = nullptr;
    FeedbackToggleRow* crash_ = nullptr;
    FeedbackFactList* facts_ = nullptr;
    FeedbackCrashTranscript* transcript_ = nullptr;
};

}  // namespace vantry

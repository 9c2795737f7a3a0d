#pragma once

#include "ask/AskTurn.h"
#include "ui/AnimationSpec.h"
#include "model/DesktopSection.h"

#include <QWidget>

#include <functional>
#include <map>
#include <string>

class QScrollArea;
class QShortcut;
class QVBoxLayout;

namespace vantry {

class AskAnswerView;
class AskField;
class AskQuestionBubble;
class AskState;
class KitText;
class MotionScope;
class ShimmerText;
class VantryButton;

// One turn of the thread: the question's bubble, then what became of it —
// the shimmering thinking line ("Reading …" while domains are read, else
// "Just a moment…"), the answer, or the failure message as plain text. A
// new state fades in with the quick spring (at once under Reduce Motion).
class AskTurnView : public QWidget {
    Q_OBJECT
public:
    AskTurnView(AskTurn turn, AskState& state, std::function<void(DesktopSection)> navigate, QWidget* parent = nullptr);

    const AskTurn& turn() const { return turn_; }
    // A new state for the same turn shows its part in place of the old one.
    void setTurn(AskTurn turn);

    AskQuestionBubble* bubble() const { return bubble_; }
    ShimmerText* thinkingLine() const { return thinking_; }
    AskAnswerView* answerView() const { return answer_; }
    KitText* failureText() const { return failure_; }

    static QString thinkingText(const AskState& state);
    // A new state and a new reading line arrive with the quick spring.
    static AnimationSpec stateMotion();
    // The reading line's fade (its shimmer's opacity).
    MotionScope& readingFade() const { return *readingFade_; }

    // The part under the question (thinking line, answer or failure).
    QWidget* part() const { return part_; }

private:
    void showState();

    AskTurn turn_;
    AskState& state_;
    std::function<void(DesktopSection)> navigate_;
    QVBoxLayout* column_;
    AskQuestionBubble* bubble_;
    QWidget* part_ = nullptr;
    ShimmerText* thinking_ = nullptr;
    AskAnswerView* answer_ = nullptr;
    KitText* failure_ = nullptr;
    MotionScope* readingFade_;
};

// The Ask page: the conversation, oldest turn at the top, pinned to the
// bottom as turns arrive and answers grow, above the composer (a hairline,
// the Ask field bound to the composer, focused when the page shows, and
// "Nothing here is saved, and nothing left this computer"). New Chat sits in
// the page's toolbar with Ctrl+N, enabled while there are turns and no
// morph runs. Focusing the field warms the model and asks for suggestions
// while it is ready. Opening a reading goes through `navigate`.
class AskThreadView : public QWidget {
    Q_OBJECT
public:
    AskThreadView(AskState& state, std::function<void(DesktopSection)> navigate, QWidget* parent = nullptr);

    void setMorphing(bool morphing);

    AskField* field() const { return field_; }
    QScrollArea* scrollArea() const { return scroll_; }
    VantryButton* newChatButton() const { return newChat_; }
    QShortcut* newChatShortcut() const { return shortcut_; }
    std::vector<AskTurnView*> turnViews() const;
    bool newChatActive() const;

    static constexpr int kMaxWidth = 1180;

private:
    void syncTurns();
    void syncNewChat();
    void syncUnanswerable();
    void fieldFocused();
    void startNewChat();

    AskState& state_;
    std::function<void(DesktopSection)> navigate_;
    QScrollArea* scroll_;
    QWidget* column_;
    QVBoxLayout* turnsLayout_;
    AskField* field_;
    VantryButton* newChat_ = nullptr;
    KitText* unanswerable_ = nullptr;
    QShortcut* shortcut_;
    std::map<std::string, AskTurnView*> views_;
    bool morphing_ = false;
};

}  // namespace vantry

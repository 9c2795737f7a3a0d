#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace vantry {

// The two fields of the compose page, in focus order.
enum class FeedbackField { message, email };

// The rounded frame both fields draw: "surface-card" under a 1-pixel inner
// line, "violet" at 55 % while its own editor has focus, the hairline
// otherwise. Radius 14.
class FeedbackFieldFrame : public QWidget {
    Q_OBJECT
public:
    explicit FeedbackFieldFrame(QWidget* parent = nullptr);
    // The editor whose focus the frame shows.
    void watch(QWidget* editor);
    bool showsFocus() const;

    static constexpr double kRadius = 14;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* editor_ = nullptr;
};

// The message editor: many lines, the prompt as placeholder and accessible
// name, at least 96 high and growing. Tab moves to the address field and is
// never typed; Shift-Tab is left to the platform. Every edit goes to `edited`.
class FeedbackMessageField : public FeedbackFieldFrame {
    Q_OBJECT
public:
    FeedbackMessageField(const QString& prompt, std::function<void(const QString&)> edited,
                         std::function<void()> toEmail, QWidget* parent = nullptr);
    QPlainTextEdit* editor() const { return editor_; }
    // Shows the draft's text without reporting it as an edit.
    void showText(const QString& text);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followEnvironment();
    QPlainTextEdit* editor_;
    std::function<void(const QString&)> edited_;
    std::function<void()> toEmail_;
};

// The optional reply-to address under its caption "Email · Optional. Used
// only to reply to you.": one line, 34 high. Shift-Tab returns to the
// message; Tab is left to the platform.
class FeedbackReplyField : public QWidget {
    Q_OBJECT
public:
    FeedbackReplyField(std::function<void(const QString&)> edited, std::function<void()> toMessage,
                       QWidget* parent = nullptr);
    QLineEdit* editor() const { return editor_; }
    FeedbackFieldFrame* frame() const { return frame_; }
    void showText(const QString& text);

    static constexpr const char* kPlaceholder = "name@example.com";

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followEnvironment();
    FeedbackFieldFrame* frame_;
    QLineEdit* editor_;
    std::function<void(const QString&)> edited_;
    std::function<void()> toMessage_;
};

}  // namespace vantry

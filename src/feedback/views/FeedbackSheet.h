#pragma once

#include "ui/views/FloatingPanelSurface.h"

#include <functional>
#include <optional>
#include <string>

class QAbstractButton;
class QStackedWidget;
class QVBoxLayout;

namespace vantry {

class FeedbackDetailsPage;
class FeedbackMessageField;
class FeedbackReplyField;
class FeedbackServicing;
class FeedbackState;
class KitText;
class KeyCapButton;
class Spinner;

// "Thank you!" with the brand mark, the reach-us line when there is a
// support address, and Done (Return). It never closes by itself.
class FeedbackThanks : public QWidget {
    Q_OBJECT
public:
    FeedbackThanks(std::optional<std::string> supportAddress, std::function<void()> dismiss, QWidget* parent = nullptr);
    QAbstractButton* doneButton() const { return done_; }

private:
    QAbstractButton* done_;
};

// The feedback panel over the main window, 460 wide: the compose page (the
// message, the optional address, the notice, what will be sent in one line
// and Send on Ctrl+Return), the "What gets sent" page, or the thanks once the
// message went. Writes the draft's texts itself (each edit clears the
// notices) and asks the feedback service for everything else; without the
// service those controls do nothing. Escape leaves the details page first,
// then closes. Clicks on the panel never reach what lies behind it.
class FeedbackSheet : public FloatingPanelSurface {
    Q_OBJECT
public:
    struct Context {
        FeedbackState* state = nullptr;
        std::function<FeedbackServicing*()> service;
        std::function<void()> dismiss;
        // Where "Save Report…" writes; a file dialog when empty.
        std::function<std::optional<std::string>(QWidget*)> chooseReportPath;
    };
    explicit FeedbackSheet(Context context, QWidget* parent = nullptr);

    static constexpr int kWidth = 460;
    static constexpr int kPageHeight = 380;
    static constexpr double kCornerRadius = 26;

    // The one line under the fields saying what goes with the message.
    static QString summaryLine(bool diagnostics, bool crashReport);

    FeedbackMessageField* messageField() const { return message_; }
    FeedbackReplyField* replyField() const { return reply_; }
    KeyCapButton* sendButton() const { return send_; }
    QAbstractButton* detailsLink() const { return detailsLink_; }
    KitText* summary() const { return summary_; }
    KitText* crashLine() const { return crashLine_; }
    QWidget* notice() const { return notice_; }
    FeedbackDetailsPage* detailsPage() const { return details_; }
    FeedbackThanks* thanks() const { return thanks_; }
    Spinner* spinner() const { return spinner_; }
    bool showsDetails() const;
    // Send is enabled: composing and the draft passes the draft rule.
    bool canSend() const;

    // Escape: back from the details page, else close.
    void escape();
    // The message field takes the focus (the compose page was shown).
    void focusMessage();

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    FeedbackServicing* service() const;
    void refresh();
    void rebuildNotice();
    void saveReport();

    Context context_;
    QWidget* pageArea_;
    QStackedWidget* pages_;
    QWidget* compose_;
    FeedbackMessageField* message_;
    FeedbackReplyField* reply_;
    QVBoxLayout* noticeSlot_;
    QWidget* notice_ = nullptr;
    KitText* summary_;
    KitText* crashLine_;
    QAbstractButton* detailsLink_;
    Spinner* spinner_;
    KeyCapButton* send_;
    FeedbackDetailsPage* details_;
    FeedbackThanks* thanks_ = nullptr;
    int noticeKey_ = -1;
    bool wasDetails_ = false;
};

}  // namespace vantry

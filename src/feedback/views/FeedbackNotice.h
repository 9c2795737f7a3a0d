#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace vantry {

class KitText;

// One line of notice under the fields: a symbol on the first baseline and a
// wrapping text, amber for a correction, red for a failure. Read as one element.
class FeedbackNotice : public QWidget {
    Q_OBJECT
public:
    enum class Tone { correction, failure };
    FeedbackNotice(const QString& text, Tone tone, QWidget* parent = nullptr);
    Tone tone() const { return tone_; }
    QString text() const;

private:
    Tone tone_;
    KitText* text_;
};

// The notice for a message that did not get through, with its fallbacks.
// With a relay, "Couldn't send…" over "Send by Email" (when there is a
// support address) and "Copy Message". Without one, this build cannot send:
// the notice says so and offers "Send by Email", "Copy Message" and "Save
// Report…". A missing action leaves its button out.
class FeedbackUndeliveredNotice : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> emailInstead;  // empty: no support address
        std::function<void()> copyMessage;
        std::function<void()> saveReport;  // only when sending is not set up
    };
    FeedbackUndeliveredNotice(bool sendingConfigured, Actions actions, QWidget* parent = nullptr);

    FeedbackNotice* notice() const { return notice_; }
    QAbstractButton* emailButton() const { return email_; }
    QAbstractButton* copyButton() const { return copy_; }
    QAbstractButton* saveButton() const { return save_; }

    static QString undeliveredText();
    static QString notSetUpText();

private:
    FeedbackNotice* notice_;
    QAbstractButton* email_ = nullptr;
    QAbstractButton* copy_ = nullptr;
    QAbstractButton* save_ = nullptr;
};

}  // namespace vantry

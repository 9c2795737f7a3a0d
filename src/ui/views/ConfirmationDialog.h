#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace vantry {

class KitText;

// A confirmation asked over a sheet: a scrim over the whole host and, in its
// middle, a card with the title (always shown), the message and two buttons,
// "Cancel" and the destructive one (in "red-text"). Cancel holds the focus and
// no key confirms: Return does nothing, Escape cancels, and so does a click on
// the scrim. Each way out calls exactly one of the two callbacks, once, and
// the dialog then removes itself. Titles and messages are plain text.
class ConfirmationDialog : public QWidget {
    Q_OBJECT
public:
    ConfirmationDialog(QWidget* host, const QString& title, const QString& message, const QString& destructiveLabel,
                       std::function<void()> onConfirm, std::function<void()> onCancel);

    KitText* titleLabel() const { return title_; }
    KitText* messageLabel() const { return message_; }
    QAbstractButton* confirmButton() const { return confirm_; }
    QAbstractButton* cancelButton() const { return cancel_; }
    QWidget* card() const { return card_; }

    void confirm();
    void cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void finish(const std::function<void()>& callback);
    void place();

    std::function<void()> onConfirm_;
    std::function<void()> onCancel_;
    bool finished_ = false;
    QWidget* card_;
    KitText* title_;
    KitText* message_;
    QAbstractButton* confirm_;
    QAbstractButton* cancel_;
};

}  // namespace vantry

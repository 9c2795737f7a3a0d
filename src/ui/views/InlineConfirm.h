#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QShortcut;

namespace vantry {

class KitText;
class VantryButton;

// The amber strip that takes the place of a row's content to ask, in the
// row itself, whether a destructive step should go ahead: a warning glyph,
// the question (wrapping onto more lines as needed), then Cancel and the
// confirm button at the trailing edge. Each click or key calls exactly one of
// the two callbacks; the strip never hides itself, the caller removes it.
//
// Return (or Enter) confirms and Escape cancels, but only while the strip is
// shown and no text field of its window has focus, so typing into a field
// never confirms. One strip per window holds the keys: showing a strip
// cancels any other strip shown in the same window.
//
// The confirm capsule is filled with "amber-action", the deep amber under
// which its white caption reads; Cancel ("ink-muted") turns "ink-body" under
// the stronger wash of a press or of increased contrast.
class InlineConfirm : public QWidget {
    Q_OBJECT
public:
    InlineConfirm(const QString& text, const QString& confirmLabel, std::function<void()> onCancel,
                  std::function<void()> onConfirm, QWidget* parent = nullptr);
    ~InlineConfirm() override;

    VantryButton* cancelButton() const { return cancel_; }
    VantryButton* confirmButton() const { return confirm_; }
    KitText* textLabel() const { return text_; }

    // Whether Return and Escape answer this strip now.
    bool keysActive() const;
    // The strip shown in the window that holds the keys, if any.
    static InlineConfirm* shownIn(const QWidget* window);

    static constexpr int kPadding = 12;
    static constexpr int kSpacing = 8;
    static constexpr double kRadius = 12;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void claimWindow();
    void releaseWindow();
    void refreshKeys();

    std::function<void()> onCancel_;
    std::function<void()> onConfirm_;
    KitText* text_;
    VantryButton* cancel_;
    VantryButton* confirm_;
    QShortcut* returnKey_;
    QShortcut* enterKey_;
    QShortcut* escapeKey_;
    QPointer<QWidget> claimedWindow_;
};

}  // namespace vantry

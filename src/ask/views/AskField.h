#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;

namespace vantry {

class MotionScope;
class SymbolGlyph;

// The one-line question field: a 40-high rounded field ("surface-card")
// with the sparkle mark, the prompt as its placeholder and accessible name,
// and a border that eases to violet (55 %) while it has focus. Return hands
// the trimmed text to `submit` unless it is blank; the field never clears
// itself (the owner of the text does). Focus rules: gaining focus runs
// `onFocus`; `focusOnAppear` focuses it when first shown; every change of
// the focus token focuses it. The text is plain.
class AskField : public QWidget {
    Q_OBJECT
public:
    AskField(const QString& prompt, bool focusOnAppear, QWidget* parent = nullptr);

    static constexpr int kHeight = 40;

    // The host's text, shown without echoing an edit back.
    void setText(const QString& text);
    QString text() const;
    // A new value moves focus into the field; the first one does not.
    void setFocusToken(int token);
    void setOnFocus(std::function<void()> onFocus) { onFocus_ = std::move(onFocus); }
    void setSubmit(std::function<void(const QString&)> submit) { submit_ = std::move(submit); }

    bool focused() const { return focused_; }
    QLineEdit* lineEdit() const { return edit_; }
    // 0 at rest, 1 with focus: the border's share of violet.
    double focusMix() const;

    QSize sizeHint() const override;

signals:
    // Every keystroke, with the text as it now stands.
    void textEdited(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    void returnPressed();

    QLineEdit* edit_;
    SymbolGlyph* mark_;
    MotionScope* ring_;
    std::function<void()> onFocus_;
    std::function<void(const QString&)> submit_;
    bool focusOnAppear_;
    bool appeared_ = false;
    bool focused_ = false;
    std::optional<int> token_;
};

}  // namespace vantry

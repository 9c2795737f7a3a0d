#pragma once

#include <QWidget>

class QAbstractButton;
class QHBoxLayout;
class QLineEdit;

namespace vantry {

class MotionScope;

// A search control that takes almost no room until needed. Closed, it is a
// magnifying-glass button (in the accent colour). The button or Ctrl+F
// (the platform's Find keys) opens a plain text field of `width` beside it
// in a "surface-fill" capsule and puts the focus there; a clear button shows
// while the field holds text. Escape in the field empties it, drops the
// focus and closes it; the focus leaving an empty field closes it too, while
// a field with text stays open. Opening and closing follow the field spring
// (at once when the desktop reduces motion). The text lives with the caller
// (`text`, `setText`, `textChanged`).
class ExpandingSearchField : public QWidget {
    Q_OBJECT
public:
    ExpandingSearchField(const QString& placeholder, int width, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    bool isOpen() const { return open_; }

    QAbstractButton* searchButton() const { return search_; }
    QLineEdit* field() const { return field_; }
    QAbstractButton* clearButton() const { return clear_; }
    // How far open the field is drawn now, 0…1.
    double openness() const;

    // The search button and Ctrl+F: opens (also when open) and focuses.
    void expand();
    // Escape in the field: empties, unfocuses, closes.
    void cancel();
    // The clear button: empties; focus and openness stay.
    void clear();
    // The focus left the field: closes only an empty field.
    void collapseIfEmpty();

    static constexpr int kSpacing = 4;
    static constexpr int kOpenPaddingX = 10;
    static constexpr int kClosedPaddingX = 6;
    static constexpr int kPaddingY = 4;

signals:
    void textChanged(const QString& text);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setOpen(bool open);
    void applyOpenness();
    void followEnvironment();

    int width_;
    bool open_ = false;
    QHBoxLayout* row_;
    QAbstractButton* search_;
    QLineEdit* field_;
    QAbstractButton* clear_;
    MotionScope* openness_;
};

}  // namespace vantry

#pragma once

#include "model/ToastMessage.h"
#include "ui/Color.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace vantry {

class KitText;
class SettingsGroup;
class SettingsRowLabel;

// How the system pages tell the user something: VantryModel.showToast.
using SystemToast = std::function<void(const std::string& text, ToastStyle style, std::optional<std::string> symbol)>;

// One section of a grouped form: its header (caption, semibold, muted),
// a settings card holding the rows, and an optional footer (caption, muted,
// wrapping). Rows are separated by hairlines.
class SystemFormSection : public QWidget {
    Q_OBJECT
public:
    SystemFormSection(std::optional<QString> header, std::optional<QString> footer, QWidget* parent = nullptr);
    void addRow(QWidget* row);
    KitText* headerText() const { return header_; }
    KitText* footerText() const { return footer_; }
    int rowCount() const { return rows_; }

private:
    KitText* header_ = nullptr;
    KitText* footer_ = nullptr;
    SettingsGroup* card_;
    int rows_ = 0;
};

// A row that opens a page: the settings label and a chevron; the whole row takes clicks.
class SystemNavigationRow : public QAbstractButton {
    Q_OBJECT
public:
    SystemNavigationRow(std::string icon, const QString& title, std::optional<QString> status, bool needsAttention,
                        QWidget* parent = nullptr);
    SettingsRowLabel* label() const { return label_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SettingsRowLabel* label_;
};

// The scrolling column every system page lays out in; returns the column.
QVBoxLayout* systemPageColumn(QWidget* page);

// Puts `next` in the column where `current` is (or at its end), and takes
// the old one off the screen at once: it goes later, as it may hold the
// control whose click led here.
void replaceWidgetInColumn(QVBoxLayout* column, QWidget* current, QWidget* next);
// The same, and `current` then names `next`.
template <class View>
void replaceInColumn(QVBoxLayout* column, View*& current, View* next) {
    replaceWidgetInColumn(column, current, next);
    current = next;
}

inline QString systemText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace vantry

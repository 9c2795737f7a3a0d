#pragma once

#include "ui/Binding.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/FloatingPanelSurface.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>
#include <optional>

class QScrollArea;

namespace vantry {

class MotionScope;

// The round close button of a detail sheet: "xmark" (10, semibold,
// "ink-body") centred in 24 × 24 on a circle of the primary ink at 0.06;
// tooltip and name "Close".
class DetailSheetCloseButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit DetailSheetCloseButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The floating panel a detail sheet shows in: 420 wide and as tall as it is
// given, glass of radius 18 with its two shadows, the sheet's content padded
// 20 in a vertical scroll view starting at the top, the close button 20 in
// from the top-trailing corner. A press anywhere on the panel stays on it.
// Read as a container named "Details".
class DetailSheetPanel : public FloatingPanelSurface, public AccessibleControl {
    Q_OBJECT
public:
    DetailSheetPanel(std::function<void()> close, QWidget* content, QWidget* parent = nullptr);

    // Replaces the content in place (the old one is deleted).
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    DetailSheetCloseButton* closeButton() const { return close_; }
    QScrollArea* scrollArea() const { return scroll_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Pane; }
    QString accessibleLabel() const override { return tr("Details"); }
    bool exposesChildren() const override { return true; }

    static constexpr int kWidth = 420;
    static constexpr double kCornerRadius = 18;
    static constexpr int kPadding = 20;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitContent();

    QScrollArea* scroll_;
    QPointer<QWidget> content_;
    DetailSheetCloseButton* close_;
};

// Shows the detail sheet of the page's open item. While the binding holds
// an item the page shows one panel for it at its trailing edge (10 from the
// top, bottom and trailing edges), sliding in from that edge on the 0.25 s
// spring (a fade, at once, under Reduce Motion); another item swaps the
// content in place. A press on the page that nothing on it took, Escape
// anywhere in the page and the close button dismiss it: the binding is set
// to no item (inside the spring's transaction unless the desktop reduces
// motion). A press that a control took (an opener, a button) never also
// dismisses. With no item open, presses and Escape do nothing.
class DetailSheetPresenter : public QObject {
    Q_OBJECT
public:
    DetailSheetPresenter(QWidget* page, Binding<std::optional<QString>> item,
                         std::function<QWidget*(const QString&)> sheet);
    ~DetailSheetPresenter() override;

    // Follows the binding as it reads now (after the page changed it).
    void refresh();
    void dismiss();
    void dismissIfOpen();

    DetailSheetPanel* panel() const { return panel_; }
    std::optional<QString> shownItem() const { return shown_; }
    QRect panelFrame() const;

    static constexpr int kMargin = 10;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* page_;
    Binding<std::optional<QString>> item_;
    std::function<QWidget*(const QString&)> sheet_;
    QPointer<DetailSheetPanel> panel_;
    std::optional<QString> shown_;
};

// Makes content the button that opens its sheet: a click calls `open` (in
// the 0.25 s spring's transaction unless the desktop reduces motion); while
// its sheet is open a 2-point "brand-2" ring lies inside its rounded edge,
// fading in and out over 0.12 s; pressed, it shrinks to 0.985 (not under
// Reduce Motion). Its rounded shape takes the clicks. It is as tall as its
// content is for a width, so content that wraps grows it. Read with the hint
// "Opens " and the label.
class DetailSheetOpener : public QAbstractButton {
    Q_OBJECT
public:
    DetailSheetOpener(QWidget* content, bool isOpen, double cornerRadius, const QString& label,
                      std::function<void()> open, QWidget* parent = nullptr);

    void setOpen(bool isOpen);
    bool isOpen() const { return isOpen_; }
    double ringOpacity() const;
    QWidget* content() const { return content_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* content_;
    QWidget* ring_;
    bool isOpen_;
    double cornerRadius_;
    std::function<void()> open_;
    MotionScope* ringOpacity_;
};

}  // namespace vantry

#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace vantry {

class FeedbackServicing;
class FeedbackSheet;
class FeedbackState;

// The feedback sheet floating in the middle of the main window over a black
// backdrop at 16 %, while the model's flag is on. A click on the backdrop
// closes it through the feedback service (nothing without one); closing
// never touches the draft or a send in flight. Fades in and out (at once
// under Reduce Motion). Its host calls `refresh` when the flag changes and
// `place` when it is resized.
class FeedbackOverlay : public QWidget {
    Q_OBJECT
public:
    struct Context {
        FeedbackState* state = nullptr;
        std::function<bool()> isShown;
        std::function<FeedbackServicing*()> service;
        std::function<std::optional<std::string>(QWidget*)> chooseReportPath;
    };
    FeedbackOverlay(Context context, QWidget* parent);

    FeedbackSheet* sheet() const { return sheet_; }
    bool isOpen() const { return open_; }

    void refresh();
    void place(const QRect& host);
    // The backdrop's click.
    void closeFromBackdrop();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void centreSheet();

    Context context_;
    FeedbackSheet* sheet_;
    bool open_ = false;
};

}  // namespace vantry

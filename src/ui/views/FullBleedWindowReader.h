#pragma once

#include <QPointer>
#include <QWidget>

namespace vantry {

// Claims its window's chrome while it is on screen (transparent title bar,
// content under it, no title, no toolbar) and gives the chrome back as it
// found it when it leaves: hidden, moved to another window, or destroyed.
// Claims are counted per window, so nested full-bleed views (a modal over an
// overlay) share one claim: the first saves the chrome, the last release
// restores it, and a release in between changes nothing. Changes to the
// window happen later on the main thread and leave a window that has closed
// meanwhile alone. An invisible probe: add it as a child of the view that
// wants the claim. Main thread.
class FullBleedWindowReader : public QWidget {
    Q_OBJECT
public:
    explicit FullBleedWindowReader(QWidget* view);
    ~FullBleedWindowReader() override;

    // The window this probe holds a claim on, if any.
    QWidget* claimedWindow() const { return claimed_; }

    // How many probes claim the window now.
    static int claims(const QWidget* window);

protected:
    bool event(QEvent* event) override;

private:
    void claim(QWidget* window);
    void release();

    QPointer<QWidget> claimed_;
};

}  // namespace vantry

#pragma once

class QUndoGroup;
class QUndoStack;
class QWidget;

namespace vantry {

// One undo stack per top-level window, all in one group whose active stack
// is the active window's: the Edit menu's Undo acts on the window in front.
// Main thread only.
class WindowUndo {
public:
    static QUndoGroup& group();
    // The stack of the widget's window, made (and made active when no stack
    // is) on first use; it lives as long as the window.
    static QUndoStack* stack(QWidget* widget);
};

}  // namespace vantry

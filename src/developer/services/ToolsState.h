#pragma once

#include <QObject>

#include <string>

namespace vantry {

// The developer tools pages' state. Main thread only; a write notifies
// only on a change.
class ToolsState : public QObject {
    Q_OBJECT
public:
    explicit ToolsState(QObject* parent = nullptr);

    // The editor developer files open in ("" for the default).
    const std::string& preferredEditor() const { return preferredEditor_; }
    void setPreferredEditor(std::string editor);

signals:
    void preferredEditorChanged();

private:
    std::string preferredEditor_;
};

}  // namespace vantry

#pragma once

#include <QAbstractButton>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

class QMenu;

namespace vantry {

class ToolsState;

// "Open files in": the chosen editor's name (or "System default") in
// "teal" with an up-down chevron; a click pulls down "System default" and
// every editor offered, by name as written. A choice goes to `choose` (""
// for the system's default), which stores it. The names are read once, off
// the main thread; until they arrive the menu offers the default alone.
class EditorMenuButton : public QAbstractButton {
    Q_OBJECT
public:
    using Choices = std::function<std::vector<std::string>()>;

    EditorMenuButton(ToolsState& tools, Choices choices, std::function<void(const std::string&)> choose,
                     QWidget* parent = nullptr);

    // The label as shown now.
    QString label() const;
    const std::vector<std::string>& choices() const { return choices_; }
    bool choicesRead() const { return read_; }
    // The menu a click pulls down, built from the choices now.
    QMenu* buildMenu();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<ToolsState> tools_;
    std::function<void(const std::string&)> choose_;
    std::vector<std::string> choices_;
    bool read_ = false;
};

}  // namespace vantry

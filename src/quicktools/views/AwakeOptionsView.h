#pragma once

#include <QWidget>

#include <functional>

namespace vantry {

class QuickToolOptionsPanel;
class QuickToolsState;
struct QuickToolOptionRow;

// The Keep Awake options sheet: the quick tools' Awake option list built
// from the stored Keep Awake options, the present time and the user's
// calendar, rebuilt whenever those options change so the marks follow. A
// chosen row is carried out by the quick tools (when it has no unavailable
// note); every row but the screen toggle then closes the sheet. Keeping the
// Mac awake is the quick tools service's, whose slot stays empty until the
// app has one: then only the stored choice changes.
class AwakeOptionsView : public QWidget {
    Q_OBJECT
public:
    AwakeOptionsView(QuickToolsState& quickTools, std::function<void()> dismiss, QWidget* parent = nullptr);

    QuickToolOptionsPanel* panel() const { return panel_; }
    void choose(const QuickToolOptionRow& row);

private:
    void rebuild();

    QuickToolsState& quickTools_;
    std::function<void()> dismiss_;
    QuickToolOptionsPanel* panel_ = nullptr;
};

}  // namespace vantry

#pragma once

#ifndef Q_MOC_RUN
#include "model/ToastMessage.h"
#include "platform/CommandRunner.h"
#include "platform/DesktopApplications.h"
#endif
#include "developer/services/ToolsServicing.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

class ToolsState;

// What the tools service is built from. Everything but the state has this
// machine's behaviour when left empty; tests replace the editors, the
// launcher and the default opener.
struct ToolsServiceParts {
    ToolsState* tools = nullptr;  // required: the preferred editor
    std::string home;             // "" is the process's home folder
    std::shared_ptr<CommandRunner> commands;  // the system runner
    // The installed editors' names, sorted; and the desktop entry of one.
    std::function<std::vector<std::string>()> installedEditors;
    std::function<std::optional<DesktopEntry>(const std::string& name)> editorEntry;
    // Where a command is on the runner's search path ("" when absent).
    std::function<std::string(std::string_view name)> findCommand;
    // Starts the argument vector (its program first, looked up on the search
    // path) on its own; true only when it started. Any thread.
    std::function<bool(const std::vector<std::string>& arguments)> launch;
    // Opens a local file with the desktop's default application; main thread.
    std::function<bool(const std::string& path)> openWithDefault;
    std::function<void(const std::string& text, ToastStyle style, std::optional<std::string> icon)> showToast;
};

// Opens developer files in the user's editor: the one chosen in the
// settings, else the first installed editor, else the desktop's default
// application. A line is reached through the editor's own command-line tool
// where it has one; otherwise the file opens through the editor's desktop
// entry without the line. Every opening ends in a toast that says what
// really happened: "Opened …" only after something started, an error naming
// the editor when nothing did. Main thread; the launching runs in the
// background lane and holds the service weakly.
class ToolsService : public QObject, public ToolsServicing {
    Q_OBJECT
public:
    explicit ToolsService(ToolsServiceParts parts, QObject* parent = nullptr);

    void openInEditor(const std::string& path) override;
    void openInEditorAtLine(const std::string& path, long line) override;

    // The preferred editor, else the first installed one, else "".
    std::string resolvedEditor() const;
    // "~" at the start is the home folder; any other path stays as it is.
    std::string expandedPath(const std::string& path) const;

    // How an opening ended.
    enum class Opening { atLine, withoutLine, leftToSystem, failed };

signals:
    // After each opening's toast (tests wait on it).
    void openingFinished();

private:
    static QCoro::Task<> runOpen(QPointer<ToolsService> self, std::string path, std::string editor);
    static QCoro::Task<> runOpenAtLine(QPointer<ToolsService> self, std::string path, long line, std::string editor);
    // The editor's desktop entry launched with the file; false when none started.
    static bool launchEntry(const ToolsServiceParts& parts, const std::string& editor, const std::string& path);
    void toast(const std::string& text, ToastStyle style) const;

    ToolsServiceParts parts_;
};

}  // namespace vantry

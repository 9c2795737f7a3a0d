#pragma once

#include "model/ToastMessage.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <string>

namespace vantry {

class OwnedWork;
struct ToolsServiceParts;

// What an opening uses of the tools service it runs for.
struct EditorOpenerReach {
    // The service; once it is gone an opening says nothing more.
    QPointer<QObject> owner;
    const ToolsServiceParts& parts;
    OwnedWork& offMain;
    // After each opening's toast.
    std::function<void()> finished;
};

// Opens developer files in the user's editor: the one chosen in the
// settings, else the first installed editor, else the desktop's default
// application. A line is reached through the editor's own command-line tool
// where it has one; otherwise the file opens through the editor's desktop
// entry without the line. Every opening ends in a toast that says what
// really happened: "Opened …" only after something started, an error naming
// the editor when nothing did. The launching runs in the background lane.
class EditorOpener {
public:
    explicit EditorOpener(EditorOpenerReach reach) : reach_(std::move(reach)) {}

    void open(const std::string& path);
    void openAtLine(const std::string& path, long line);

    // The preferred editor, else the first installed one, else "".
    std::string resolvedEditor() const;
    // "~" at the start is the home folder; any other path stays as it is.
    std::string expandedPath(const std::string& path) const;

    // How an opening ended.
    enum class Opening { atLine, withoutLine, leftToSystem, failed };

private:
    QCoro::Task<> runOpen(std::string path, std::string editor);
    QCoro::Task<> runOpenAtLine(std::string path, long line, std::string editor);
    // The editor's desktop entry launched with the file; false when none started.
    static bool launchEntry(const ToolsServiceParts& parts, const std::string& editor, const std::string& path);
    void toast(const std::string& text, ToastStyle style) const;

    EditorOpenerReach reach_;
};

}  // namespace vantry

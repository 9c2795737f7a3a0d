/*
 * Opens a path in the user's editor and reports the result in a toast. open and openAtLine expand
 * the path and resolve the editor first, then a coroutine launches in the background lane and
 * returns to show the toast and call finished. With a line, the editor's command-line tool is
 * tried before its desktop entry. The system's default application is used only when no editor is
 * resolved, and is called outside the lane.
 */
#include "developer/services/EditorOpener.h"

#include "base/PathText.h"
#include "base/services/BackgroundLane.h"
#include "base/services/OwnedWork.h"
#include "developer/EditorChoices.h"
#include "developer/services/ToolsServiceParts.h"
#include "developer/services/ToolsState.h"

namespace vantry {

namespace {

constexpr double kEditorToolSeconds = 120;
constexpr const char* kOpenedSymbol = "arrow.up.right.square";

}  // namespace

std::string EditorOpener::resolvedEditor() const {
    if (!reach_.parts.tools->preferredEditor().empty()) return reach_.parts.tools->preferredEditor();
    // The installed editors are looked up only when no preference is set.
    auto installed = reach_.parts.installedEditors();
    return installed.empty() ? std::string() : installed.front();
}

std::string EditorOpener::expandedPath(const std::string& path) const {
    // Only the "~" itself is replaced: with home "/home/me", "~/a.txt" becomes "/home/me/a.txt".
    return path.starts_with('~') ? reach_.parts.home + path.substr(1) : path;
}

void EditorOpener::toast(const std::string& text, ToastStyle style) const {
    if (!reach_.parts.showToast) return;
    reach_.parts.showToast(text, style, style == ToastStyle::error ? std::nullopt : std::optional<std::string>(kOpenedSymbol));
}

// Static and fed with a copy of the parts, so it can run in the background without reaching into
// the opener. A missing entry, an empty argument list and a failed launch all count as not
// started.
bool EditorOpener::launchEntry(const ToolsServiceParts& parts, const std::string& editor, const std::string& path) {
    auto entry = parts.editorEntry(editor);
    if (!entry) return false;
    auto arguments = DesktopApplications::launchArguments(*entry, path);
    return !arguments.empty() && parts.launch(arguments);
}

void EditorOpener::open(const std::string& path) {
    runOpen(expandedPath(path), resolvedEditor());
}

QCoro::Task<> EditorOpener::runOpen(std::string path, std::string editor) {
    const QPointer<QObject> owner = reach_.owner;
    // Nothing is awaited on this path, so the owner needs no test before the toast.
    if (editor.empty()) {
        if (reach_.parts.openWithDefault(path)) {
            toast("Opened", ToastStyle::info);
        } else {
            toast("Couldn't open " + lastPathComponent(path) + ".", ToastStyle::error);
        }
        reach_.finished();
        co_return;
    }
    // The background work gets its own copy, since reach_.parts refers to a member of the service,
    // which may go away during the launch.
    const ToolsServiceParts parts = reach_.parts;
    auto pending = reach_.offMain.run(QualityOfService::userInitiated, [parts, editor, path] { return launchEntry(parts, editor, path); });
    const bool launched = co_await pending;
    if (!owner) co_return;
    if (launched) {
        toast("Opened in " + editor, ToastStyle::info);
    } else {
        toast("Couldn't open " + lastPathComponent(path) + " in " + editor + ".", ToastStyle::error);
    }
    reach_.finished();
}

void EditorOpener::openAtLine(const std::string& path, long line) {
    runOpenAtLine(expandedPath(path), line, resolvedEditor());
}

QCoro::Task<> EditorOpener::runOpenAtLine(std::string path, long line, std::string editor) {
    const QPointer<QObject> owner = reach_.owner;
    const ToolsServiceParts parts = reach_.parts;
    auto pending = reach_.offMain.run(QualityOfService::userInitiated, [parts, editor, path, line] {
        if (auto command = EditorChoices::lineCommand(editor, path, line, parts.findCommand)) {
            // The list holds the program first and the runner takes it apart from its arguments,
            // so it is copied out before being erased.
            const std::string program = command->front();
            command->erase(command->begin());
            // Only exit code 0 counts as opened at the line; after any other the file is still
            // tried through the desktop entry, without the line.
            if (parts.commands->run(program, *command, kEditorToolSeconds).exit == 0) return Opening::atLine;
        }
        // The lane only reports that no editor is known; the default application is called after
        // the wait.
        if (editor.empty()) return Opening::leftToSystem;
        return launchEntry(parts, editor, path) ? Opening::withoutLine : Opening::failed;
    });
    Opening opening = co_await pending;
    if (!owner) co_return;
    const std::string file = lastPathComponent(path);
    // A default application that doesn't start turns the result into a failure, so the switch
    // below words what really happened.
    if (opening == Opening::leftToSystem && !reach_.parts.openWithDefault(path)) opening = Opening::failed;
    const std::string label = editor.empty() ? std::string("your editor") : editor;
    switch (opening) {
        case Opening::atLine:
            toast("Opened " + file + ":" + std::to_string(line) + " in " + label, ToastStyle::info);
            break;
        case Opening::withoutLine:
        case Opening::leftToSystem: toast("Opened " + file + " in " + label, ToastStyle::info); break;
        case Opening::failed: toast("Couldn't open " + file + " in " + label + ".", ToastStyle::error); break;
    }
    reach_.finished();
}

}  // namespace vantry

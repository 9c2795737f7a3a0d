#pragma once

#include "platform/DesktopApplications.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The editors configuration files can be opened in: the installed desktop
// applications (shown in menus) that open plain text, a text/x-* type or
// shell scripts.
// Each is offered once by its name (never "Vantry"), the names sorted in
// plain text order; a name stands for the entry with the smallest desktop id
// among those that carry it, so it always resolves to the same editor. An
// entry whose MimeType line names anything that is not a "type/subtype" is
// skipped.
namespace EditorChoices {

// Whether the type is plain text, a text/x-* type or a shell script.
bool opensSourceText(const std::string& mimeType);
// "type/subtype" made of the characters media type names allow.
bool isWellFormedType(const std::string& mimeType);

std::vector<std::string> names(const std::vector<DesktopEntry>& entries);
std::optional<DesktopEntry> resolve(const std::vector<DesktopEntry>& entries, const std::string& name);

// The same over the applications installed for these folders.
std::vector<std::string> installedNames(const DesktopApplications::Folders& folders);

// The editor entries of this session's folders (package exports included),
// read once per run: the settings' picker and the opening of files ask
// this one list, on the main thread, as often as they like.
const std::vector<DesktopEntry>& installedEntries();
std::vector<std::string> installedEditors();

// The editor's own command-line tool that opens a file with the cursor on a
// line, found on the search path by `find` (a name to a path, "" when
// absent): "Visual Studio Code", "Cursor" and "Windsurf" take "-g
// path:line", "Zed" (zed or zeditor) and "Sublime Text" "path:line".
// Nothing for any other editor or when its tool is not there.
std::optional<std::vector<std::string>> lineCommand(const std::string& editor, const std::string& path, long line,
                                                    const std::function<std::string(std::string_view)>& find);

}  // namespace EditorChoices

}  // namespace vantry

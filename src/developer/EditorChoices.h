#pragma once

#include "platform/DesktopApplications.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The editors configuration files can be opened in: the installed desktop
// applications (shown in menus) that open plain text or a text/x-* type.
// Each is offered once by its name (never "Vantry"), the names sorted in
// plain text order; a name stands for the entry with the smallest desktop id
// among those that carry it, so it always resolves to the same editor. An
// entry whose MimeType line names anything that is not a "type/subtype" is
// skipped.
namespace EditorChoices {

// Whether the type is plain text or a text/x-* type.
bool opensSourceText(const std::string& mimeType);
// "type/subtype" made of the characters media type names allow.
bool isWellFormedType(const std::string& mimeType);

std::vector<std::string> names(const std::vector<DesktopEntry>& entries);
std::optional<DesktopEntry> resolve(const std::vector<DesktopEntry>& entries, const std::string& name);

// The same over the applications installed for these folders.
std::vector<std::string> installedNames(const DesktopApplications::Folders& folders);

}  // namespace EditorChoices

}  // namespace vantry

#pragma once

#include "platform/DesktopApplications.h"
#include "support/TestEnvironment.h"

#include <string>

namespace vantry::test {

// Desktop entries read from `folder`'s own config and data folders only.
inline DesktopApplications::Folders desktopFoldersIn(const TempFolder& folder) {
    DesktopApplications::Folders folders;
    folders.configHome = folder / "config";
    folders.dataHome = folder / "data";
    return folders;
}

// The text editor's entry, as the app scopes of these tests name it
// ("app-gnome-org.gnome.TextEditor-<n>.scope"); its path.
inline std::string writeTextEditorEntry(TempFolder& folder) {
    return folder.write("data/applications/org.gnome.TextEditor.desktop",
                        "[Desktop Entry]\nType=Application\nName=Text Editor\nExec=gnome-text-editor\n");
}

}  // namespace vantry::test

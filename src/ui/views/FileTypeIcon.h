#pragma once

#include <QIcon>

#include <string>

namespace vantry {

// The icon of a file by its name alone, never null: the generic folder icon
// for a folder; else the icon of the content type its extension declares
// (one lookup per extension, kept for the process); else, without an
// extension or a known type, the generic document icon. Nothing is read
// from the file. Main thread.
class FileTypeIcon {
public:
    static QIcon image(const std::string& fileName, bool isFolder);
};

}  // namespace vantry

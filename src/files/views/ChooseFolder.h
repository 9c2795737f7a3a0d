#pragma once

#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace vantry {

// A modal panel that lets the user pick one folder (folders only, one at a
// time), with `prompt` as its confirming button. The chosen folder, or
// nothing when the user cancels.
std::optional<std::string> chooseFolder(const QString& prompt, QWidget* parent = nullptr);

}  // namespace vantry

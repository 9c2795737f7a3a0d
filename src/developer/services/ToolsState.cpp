#include "developer/services/ToolsState.h"

#include "base/services/StateFields.h"

namespace vantry {

ToolsState::ToolsState(QObject* parent) : QObject(parent) {}

void ToolsState::setPreferredEditor(std::string editor) {
    if (assignIfChanged(preferredEditor_, std::move(editor))) emit preferredEditorChanged();
}

}  // namespace vantry

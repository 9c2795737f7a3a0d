#pragma once

#include <functional>

class QWidget;

namespace vantry {

class VantryModel;

// The AI page's transcripts browser over this home's coding-agent logs; an
// export that fails says so in a toast.
QWidget* makeTranscriptsSheet(VantryModel& model, std::function<void()> dismiss);

}  // namespace vantry

/*
 * Builds the transcripts view from the project roots found under the current home and config
 * folders, and hands it the caller's dismissal and an error callback.
 */
#include "app/views/TranscriptsSheet.h"

#include "ai/LogLines.h"
#include "ai/views/TranscriptsView.h"
#include "app/services/VantryModel.h"
#include "platform/Places.h"

#include <QPointer>

namespace vantry {

QWidget* makeTranscriptsSheet(VantryModel& model, std::function<void()> dismiss) {
    const Places& places = Places::current();
    TranscriptsContext context;
    context.projectRoots = codingAgentProjectRoots(places.home(), places.readingBase(BaseFolder::config));
    // Held weakly: an error reported after the model is destroyed is dropped.
    context.showError = [owner = QPointer(&model)](const std::string& text) {
        if (owner) owner->showToast(text, ToastStyle::error);
    };
    context.dismiss = std::move(dismiss);
    return new TranscriptsView(std::move(context));
}

}  // namespace vantry

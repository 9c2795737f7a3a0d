#pragma once

#include "model/DiskVolume.h"
#include "files/DocumentSurvey.h"

#include <optional>

namespace vantry {

// What a documents survey reads and writes of the disk scan state, on the
// main thread: the chosen volume, the last finished survey and the progress
// shown while one runs.
class DocumentSurveyTarget {
public:
    virtual ~DocumentSurveyTarget() = default;

    virtual std::optional<DiskVolume> selectedVolume() const = 0;
    virtual const std::optional<DocumentSurvey>& documents() const = 0;
    virtual void setDocuments(std::optional<DocumentSurvey> survey) = 0;
    virtual const std::optional<DocumentSurveyProgress>& documentSurveyProgress() const = 0;
    virtual void setDocumentSurveyProgress(std::optional<DocumentSurveyProgress> progress) = 0;
};

}  // namespace vantry

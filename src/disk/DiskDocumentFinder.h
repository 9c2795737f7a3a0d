#pragma once

#include "model/DiskVolume.h"
#include "files/DocumentSurvey.h"
#include "platform/FileTypes.h"

#include <functional>
#include <string>
#include <mutex>
#include <string>

namespace vantry {

class Places;

// The engine of one documents survey: lists every document below a root,
// learns their kinds, digests those that could be identical and groups them
// into families. Every survey gets a new finder; its only state is the stop
// flag, which starts clear and, once set, stays set.
class DiskDocumentFinder {
public:
    // `digestsAvailable` answers whether files can be digested (empty:
    // whether the digest module loads).
    explicit DiskDocumentFinder(std::function<bool()> digestsAvailable = {});

    // (stage, done, total); called on the survey's threads.
    using Progress = std::function<void(DocumentSurveyProgress::Stage stage, int done, int total)>;

    // Read before every listed item and every digest; callable from any thread.
    bool isCancelled() const;
    void cancel();

    // The blocking body of the survey. A survey stopped at any point (even
    // before it began) returns the empty survey. Never fails: unreadable
    // places are counted, unreadable documents get no digest, and documents
    // it could not compare are listed with the cause.
    DocumentSurvey runSurvey(const std::string& root, const FileTypes& types, const Progress& onProgress);

    // The folder a survey of the volume walks: the user's documents folder on
    // the startup volume, "<mount path>/Documents" on any other.
    static std::string surveyRoot(const DiskVolume& volume, const std::string& userDocuments);

    // The user's documents folder: the XDG documents folder where the user
    // set one, else the home's Documents.
    static std::string userDocuments(const Places& places);

private:
    std::function<bool()> digestsAvailable_;
    mutable std::mutex mutex_;
    bool cancelFlag_ = false;
};

}  // namespace vantry

/*
 * Tests the lowercased extension before asking the PDF reader for a count, and logs a file so
 * named that gives none.
 */
#include "files/DocumentSurvey.h"

#include "base/PathText.h"
#include "platform/Log.h"
#include "platform/PdfPages.h"

namespace vantry {

std::optional<int> DocumentSurvey::pageCount(const std::string& path) {
    if (lowercased(pathExtension(path)) != "pdf") return std::nullopt;
    auto pages = pdfPageCount(path);
    if (!pages) Log("disk").debug("page count: {} is not a readable PDF", priv(path));
    return pages;
}

}  // namespace vantry

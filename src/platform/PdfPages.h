#pragma once

#include <optional>
#include <string>

namespace vantry {

// The number of pages of the PDF at `path` (0 for a document without pages),
// or nothing when it does not open as a PDF. The file is read without moving
// its access time.
std::optional<int> pdfPageCount(const std::string& path);

// Sends the PDF library's complaints about damaged files to the debug log
// instead of standard error; the library has one handler per process.
void quietPoppler();

}  // namespace vantry

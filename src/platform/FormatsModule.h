#pragma once

#include <string>
#include <vector>

namespace vantry {

// The PDF library (poppler) is linked into a module of its own,
// libvantry_formats.so, that is loaded the first time a PDF is opened. An app
// that opens none never maps it or the many libraries it pulls in. Digests
// have a module of their own (platform/DigestModule.h).

// A rendered page: 32-bit ARGB pixels, premultiplied, rows `bytesPerRow` apart.
struct PdfRaster {
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    std::vector<unsigned char> pixels;
};

// What the module offers. Every entry answers failure rather than throwing.
struct FormatsModule {
    // The pages of the PDF whose bytes are given (taken over by the library),
    // or -1 when they do not open as a PDF.
    int (*pdfPageCount)(std::vector<char>* document);
    // The first page drawn to fit `pixels` on its longer side; false for a
    // document that does not open, is locked or has no page.
    bool (*pdfFirstPage)(std::vector<char>* document, int pixels, PdfRaster* page);
    // Where the PDF library's complaints about damaged files go (one handler
    // per process).
    void (*pdfComplaints)(void (*handler)(const std::string& message));
};

// Raised whenever FormatsModule changes shape, so a module left from another
// build is refused rather than called wrongly.
inline constexpr int kFormatsModuleVersion = 2;

// The module, loaded on the first call; nullptr when it cannot be found or
// loaded (logged once), and every caller then takes its failure path.
const FormatsModule* formatsModule();

// The places the module is looked for, in order: where the install puts it
// beside this program, then this program's own folder (a build tree).
std::vector<std::string> formatsModuleCandidates(const std::string& programFolder);

}  // namespace vantry

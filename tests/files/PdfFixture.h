/*
 * Builds a PDF in memory and writes it out in one go. Objects are numbered from 1 by their place
 * in the list: the catalog, the page tree, then the pages, and the references in their text rely
 * on that order.
 */
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace vantry::test {

// Writes a small, valid PDF with `pages` empty pages (a correct cross-reference
// table, so any reader opens it without repair).
inline std::string writePdf(const std::string& path, int pages) {
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    // Pages start at object 3, so two pages give "3 0 R 4 0 R ".
    for (int page = 0; page < pages; ++page) kids += std::to_string(3 + page) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    for (int page = 0; page < pages; ++page) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    }
    std::string body = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        // Taken before the object is appended, so it points at the object's number.
        offsets.push_back(body.size());
        body += std::to_string(index + 1) + " 0 obj\n" + objects[index] + "\nendobj\n";
    }
    const std::size_t xref = body.size();
    body += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[32];
        // Each entry must be exactly 20 bytes, its trailing space and newline included.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        body += line;
    }
    body += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    std::ofstream(path, std::ios::binary) << body;
    return path;
}

}  // namespace vantry::test

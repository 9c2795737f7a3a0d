#pragma once

#include "files/FileGeneralRow.h"
#include "platform/FileTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What a file's content says about itself. On Linux the only metadata kept
// outside the content is where a download came from (extended attributes);
// pixel size, colour model and depth come from the image header and page
// counts from the PDF itself. What has no source stays absent.
struct FileDetails {
    std::optional<int> pixelWidth;
    std::optional<int> pixelHeight;
    std::optional<int> dpiWidth;
    std::optional<int> dpiHeight;
    std::optional<double> seconds;
    std::optional<int> pages;
    std::vector<std::string> authors;
    std::vector<std::string> codecs;
    std::optional<double> sampleRate;
    std::optional<int> channels;
    std::optional<std::string> colorSpace;
    std::optional<int> bitsPerSample;
    std::optional<std::string> origin;        // host of the place the file was downloaded from
    std::optional<std::string> originDetail;  // every recorded source address, one per line

    friend bool operator==(const FileDetails&, const FileDetails&) = default;

    // Metadata first, then the image header and the PDF for what it lacks.
    // `typeIdentifier` is the file's content type (as `FileGeneral` read it).
    static FileDetails read(const std::string& path, const std::optional<std::string>& typeIdentifier,
                            const FileTypes& types);

    // The record from the file's metadata alone.
    static FileDetails fromMetadata(const std::string& path);

    // Completes the record from the image header, when there is one.
    static void fillFromImageHeader(const std::string& path, FileDetails& details, const FileTypes& types);

    // Fills `origin` and `originDetail` from where-from addresses (oldest
    // first): the host of the last one, and all of them one per line.
    void setWhereFroms(const std::vector<std::string>& addresses);

    // The panel's detail rows: dimensions, resolution, duration, pages.
    static std::vector<FileGeneralRow> rows(const FileDetails& details);
    // Author, codec, channels, sample rate, colour, download source.
    static std::vector<FileGeneralRow> moreRows(const FileDetails& details);
};

// The host of a URL as written (percent-encoded form); nothing when the text
// is not a URL with a host.
std::optional<std::string> urlHost(const std::string& text);

// A whole number with the current locale's grouping ("12,288").
std::string groupedInteger(long long value);

}  // namespace vantry

template <>
struct std::hash<vantry::FileDetails> {
    std::size_t operator()(const vantry::FileDetails& details) const {
        std::size_t seed = 0;
        auto optional = [&](const auto& value) {
            vantry::hashInto(seed, value.has_value());
            if (value) vantry::hashInto(seed, *value);
        };
        optional(details.pixelWidth);
        optional(details.pixelHeight);
        optional(details.dpiWidth);
        optional(details.dpiHeight);
        optional(details.seconds);
        optional(details.pages);
        for (const auto& author : details.authors) vantry::hashInto(seed, author);
        for (const auto& codec : details.codecs) vantry::hashInto(seed, codec);
        optional(details.sampleRate);
        optional(details.channels);
        optional(details.colorSpace);
        optional(details.bitsPerSample);
        optional(details.origin);
        optional(details.originDetail);
        return seed;
    }
};

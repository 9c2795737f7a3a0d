#pragma once

#include "disk/CategoryFile.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vantry {

// What a scan or a composition found: its files in pool order, their total
// size and the largest of them.
struct ScanResult {
    std::vector<CategoryFile> files;
    std::int64_t bytes = 0;
    std::optional<CategoryFile> biggest;

    ScanResult() = default;
    ScanResult(std::vector<CategoryFile> files, std::int64_t bytes, std::optional<CategoryFile> biggest)
        : files(std::move(files)), bytes(bytes), biggest(std::move(biggest)) {}
    // Totals and picks the biggest from the files.
    explicit ScanResult(std::vector<CategoryFile> files);

    // Whether `file` takes over as the biggest: the first one of 0 bytes or
    // more, then only a strictly larger one (the earliest of equals stays).
    static bool outgrows(const CategoryFile& file, const std::optional<CategoryFile>& biggest);

    friend bool operator==(const ScanResult&, const ScanResult&) = default;
};

}  // namespace vantry

template <>
struct std::hash<vantry::ScanResult> {
    std::size_t operator()(const vantry::ScanResult& result) const;
};

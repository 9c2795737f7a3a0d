#pragma once

#include <string>

namespace vantry {

// Why a folder write probe failed.
struct WriteProbeFailure {
    enum class Case {
        directoryMissing,  // path: the folder is missing or not a folder
        notPermitted,      // path: the folder, or the folder holding the probe file, may not be written
        writeFailed,       // path of the probe file and a detail
    };

    Case value = Case::writeFailed;
    std::string path;
    std::string detail;  // writeFailed only

    static WriteProbeFailure directoryMissing(std::string path) { return {Case::directoryMissing, std::move(path), {}}; }
    static WriteProbeFailure notPermitted(std::string path) { return {Case::notPermitted, std::move(path), {}}; }
    static WriteProbeFailure writeFailed(std::string path, std::string detail) {
        return {Case::writeFailed, std::move(path), std::move(detail)};
    }

    std::string userMessage() const {
        switch (value) {
            case Case::directoryMissing: return "The folder does not exist.";
            case Case::notPermitted: return "Vantry may not write to this folder.";
            case Case::writeFailed: return "A test file could not be written: " + detail;
        }
        return {};
    }

    friend bool operator==(const WriteProbeFailure&, const WriteProbeFailure&) = default;
};

}  // namespace vantry

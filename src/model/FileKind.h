#pragma once

#include <string>

namespace vantry {

// What kind of file something is: a type identifier ("public.item" when
// nothing better is known; a MIME name on Linux) and its human-readable title.
struct FileKind {
    std::string id;
    std::string title;

    friend bool operator==(const FileKind&, const FileKind&) = default;
    // Kinds list by title alone; two kinds with one title are neither before
    // nor after each other.
    friend bool operator<(const FileKind& a, const FileKind& b) { return a.title < b.title; }
};

}  // namespace vantry

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// A registered content type: its identifier (a MIME name on Linux) and its
// localized description, which may be empty.
struct ContentType {
    std::string identifier;
    std::string description;

    friend bool operator==(const ContentType&, const ContentType&) = default;
};

// What an image file's header says, read without decoding the picture.
struct ImageHeader {
    std::optional<int> pixelWidth;
    std::optional<int> pixelHeight;
    std::optional<int> dpiWidth;
    std::optional<int> dpiHeight;
    std::optional<std::string> colorModel;
    std::optional<int> depth;  // bits per sample

    friend bool operator==(const ImageHeader&, const ImageHeader&) = default;
};

// The platform's type registry and image header reader. Engines take one;
// services hand them the Qt-backed registry, and code without one passes
// `FileTypes::absent()`, which knows no types.
class FileTypes {
public:
    enum class Family { image, pdf };

    virtual ~FileTypes() = default;

    // The data type registered for a filename extension (no dot); nothing
    // when the registry has none among the types of file contents.
    virtual std::optional<ContentType> typeForExtension(std::string_view extension) const = 0;

    // The content type of the file at `path`, from its name and, where that
    // is not enough, its first bytes (read without touching its access time).
    virtual std::optional<ContentType> typeOfFile(const std::string& path) const = 0;

    // Whether a known type identifier is, or derives from, the family's type.
    // An unknown identifier conforms to nothing.
    virtual bool conforms(std::string_view identifier, Family family) const = 0;

    // The image header of the file; nothing when it is not a readable image.
    virtual std::optional<ImageHeader> imageHeader(const std::string& path) const = 0;

    static const FileTypes& absent();
};

}  // namespace vantry

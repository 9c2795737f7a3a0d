#include "platform/FileTypes.h"

namespace vantry {

namespace {

class NoFileTypes final : public FileTypes {
public:
    std::optional<ContentType> typeForExtension(std::string_view) const override { return std::nullopt; }
    std::optional<ContentType> typeOfFile(const std::string&) const override { return std::nullopt; }
    bool conforms(std::string_view, Family) const override { return false; }
    std::optional<ImageHeader> imageHeader(const std::string&) const override { return std::nullopt; }
};

}  // namespace

const FileTypes& FileTypes::absent() {
    static const NoFileTypes registry;
    return registry;
}

}  // namespace vantry

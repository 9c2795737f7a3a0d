#pragma once

#include <string>
#include <vector>

namespace vantry {

// An item that the collection browser lists: it has an identity within its
// list and the texts it is searched by.
class Browsable {
public:
    virtual ~Browsable() = default;

    virtual const std::string& browseID() const = 0;
    virtual std::vector<std::string> searchKeys() const = 0;

protected:
    Browsable() = default;
    Browsable(const Browsable&) = default;
    Browsable(Browsable&&) = default;
    Browsable& operator=(const Browsable&) = default;
    Browsable& operator=(Browsable&&) = default;
};

}  // namespace vantry

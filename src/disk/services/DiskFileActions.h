#pragma once

#include <string>
#include <vector>

namespace vantry {

class DiskServiceCore;

// The disk pages' two file actions: showing files in the file manager and
// copying a text (a secret marked for clipboard managers), each said in a toast.
class DiskFileActions {
public:
    explicit DiskFileActions(DiskServiceCore& core);

    void reveal(const std::vector<std::string>& paths);
    void copy(const std::string& text);
    void copySecret(const std::string& text);

private:
    DiskServiceCore& core_;
};

}  // namespace vantry

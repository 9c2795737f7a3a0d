#pragma once

#include <string>

namespace vantry {

// Where services write what they did for the user's record. The audit log
// fills it; a record that cannot be written is logged there and dropped, never
// reported to the caller.
class AuditRecording {
public:
    virtual ~AuditRecording() = default;
    virtual void record(const std::string& action, const std::string& label, double sizeGB, bool restorable,
                        const std::string& detail) = 0;
};

}  // namespace vantry

#include "platform/CodeSigning.h"

namespace vantry {

// Linux programs carry no signature the system vouches for, so there is never
// a code object to read; callers treat the program as unsigned.
std::optional<SignatureFacts> readSignatureFacts(const std::string&) { return std::nullopt; }

}  // namespace vantry

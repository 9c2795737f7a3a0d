#include "processes/ASCIINeedle.h"

#include "model/TextCase.h"

namespace vantry {

ASCIINeedle::ASCIINeedle(std::string_view word) : raw(word), lowered(lowercased(word)), text(word) {}

}  // namespace vantry

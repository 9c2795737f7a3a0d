#include "clean/CleanRowOrder.h"

namespace vantry {

std::string title(CleanRowOrder order) { return order == CleanRowOrder::size ? "Size" : "Name"; }

std::string symbolName(CleanRowOrder order) { return order == CleanRowOrder::size ? "externaldrive" : "textformat"; }

bool ascendsByDefault(CleanRowOrder order) { return order == CleanRowOrder::name; }

}  // namespace vantry

#include "app/AppIntentCatalog.h"

#include "ui/ValueFormatting.h"

namespace vantry {

std::string_view userMessage(VantryIntentError error) {
    switch (error) {
        case VantryIntentError::appNotReady: return "Vantry isn't ready yet \u2014 open it once and try again.";
    }
    return {};
}

std::string freeingDialog(double gigabytes) { return "Freeing about " + formatSizeGB(gigabytes) + " of memory."; }

}  // namespace vantry

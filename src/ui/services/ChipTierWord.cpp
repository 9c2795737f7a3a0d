#include "ui/services/ChipTierWord.h"

#include <QCoreApplication>

namespace vantry {

QString chipTierWord(ChipTier tier) {
    switch (tier) {
        case ChipTier::confirmed: return QCoreApplication::translate("ChipTier", "confirmed");
        case ChipTier::inRange: return QCoreApplication::translate("ChipTier", "in range");
        case ChipTier::neutral: return QCoreApplication::translate("ChipTier", "measured");
        case ChipTier::improvable: return QCoreApplication::translate("ChipTier", "worth a look");
        case ChipTier::wrong: return QCoreApplication::translate("ChipTier", "needs attention");
    }
    return {};
}

}  // namespace vantry

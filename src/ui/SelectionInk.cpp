/*
 * Builds each colour on first use and keeps it, so returned references stay valid.
 */
#include "ui/SelectionInk.h"

#include "ui/DesignTokens.h"

namespace vantry {

const Color& selectionInk() {
    static const Color ink(tokens::brand2);
    return ink;
}

const Color& selectionWash() {
    static const Color wash = selectionInk().opacity(0.12);
    return wash;
}

}  // namespace vantry

#include "base/services/LocalizedText.h"

#include <QCoreApplication>
#include <QString>

namespace vantry {

std::string localizedText(const char* key, std::initializer_list<std::string> arguments) {
    std::string text = QCoreApplication::translate("Localizable", key).toStdString();
    std::string result;
    auto next = arguments.begin();
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        if (text.compare(at, 2, "%@") == 0 || text.compare(at, 2, "%d") == 0) {
            length = 2;
        } else if (text.compare(at, 4, "%lld") == 0) {
            length = 4;
        }
        if (length > 0 && next != arguments.end()) {
            result += *next++;
            at += length;
        } else {
            result += text[at++];
        }
    }
    return result;
}

}  // namespace vantry

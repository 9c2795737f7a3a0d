#include "base/services/LocalizedText.h"

#include "base/CountWording.h"

#include <QCoreApplication>
#include <QString>

namespace vantry {

namespace {

std::string filled(const std::string& text, std::initializer_list<std::string> arguments) {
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

}  // namespace

std::string localizedText(const char* key, std::initializer_list<std::string> arguments) {
    return filled(QCoreApplication::translate("Localizable", key).toStdString(), arguments);
}

std::string localizedCount(const char* key, std::int64_t count, std::initializer_list<std::string> arguments) {
    return filled(formatCountMessage(QCoreApplication::translate("Localizable", key).toStdString(), count), arguments);
}

}  // namespace vantry

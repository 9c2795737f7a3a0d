#include "docket/DocketSentences.h"

namespace vantry {

DocketSentences DocketSentences::of(const DocketTask& task, bool working) {
    return {task.id, task.ledeEmphasis, task.lede, task.note, task.irreversible && !working};
}

DocketSentences DocketSentences::ofRecord(const std::string& id, const DocketRecord& record) {
    return {id, std::nullopt, record.outcome, record.detail, false};
}

DocketSentences DocketSentences::ofAnytime(const DocketAnytimeVerb& verb) {
    return {verb.title, std::nullopt, verb.title, verb.detail, false};
}

std::string docketLedeKey(const DocketSentences& sentences) {
    std::string key = sentences.lede;
    key.push_back('\0');
    if (!sentences.ledeEmphasis) {
        // No list at all: the whole lede is heavier.
        key.push_back('\x01');
        return key;
    }
    key.push_back('\x02');
    bool first = true;
    for (const auto& word : *sentences.ledeEmphasis) {
        if (!first) key.push_back('\0');
        key += word;
        first = false;
    }
    return key;
}

std::string docketNoteKey(const DocketSentences& sentences) {
    std::string key = sentences.note;
    key.push_back('\0');
    key += sentences.warns ? "true" : "false";
    return key;
}

}  // namespace vantry

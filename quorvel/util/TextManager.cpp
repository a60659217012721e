/*
 * Holds the text table and answers lookups by number or name in the selected language. loadTexts
 * fills the table from a file and selects "EN"; a lookup then finds the row by number and the
 * column through the language name. Lookups that fail return a visible marker text instead of
 * raising an error, so a gap shows on screen.
 */
#include "quorvel/util/TextManager.h"

#include <vector>

#include "idl/records/Thriftserialize.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/StringUtils.h"

namespace QuorvelLib {

TextManager::TextManager() {}
TextManager::~TextManager() {}

TextManager* TextManager::sharedTextManager() {
    // Never deleted, so the table stays usable while other static objects are being destroyed.
    static TextManager* instance = new TextManager();
    return instance;
}

// Hands out the live table: changes through the reference affect the next lookup.
Texts& TextManager::getTexts() { return texts; }

// Replaces the table but keeps the selected language, which may have no column in the new one.
void TextManager::setTexts(const Texts& other) {
    texts.m_id2String = other.m_id2String;
    texts.m_name2Id = other.m_name2Id;
    texts.m_lang2Id = other.m_lang2Id;
    texts.__isset = other.__isset;
}

const std::string& TextManager::getLanguage() const { return language; }
// Takes any name unchecked. One missing from the table shows up later as "NDL : name" in getText;
// isLangExist tells beforehand.
void TextManager::setLanguage(const std::string& name) { language = name; }

bool TextManager::loadTexts(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!FileManager::readFileBytes(path, bytes) || bytes.empty()) return false;
    // Decode into a copy so that a damaged file changes nothing.
    Texts loaded = texts;
    try {
        Thriftserialize::deserialize(&loaded, bytes.data(), static_cast<int>(bytes.size()));
    } catch (const std::exception&) {
        return false;
    }
    for (auto& row : loaded.m_id2String) {
        std::vector<std::string>& columns = row.second.m_langString;
        // The table writes line breaks as '|'. Column 0 is left as it is.
        for (size_t i = 1; i < columns.size(); ++i) columns[i] = replace(columns[i], "|", "\n");
    }
    texts = std::move(loaded);
    // Each successful load resets the selection, so another language must be set after loading,
    // not before.
    language = "EN";
    return true;
}

bool TextManager::isLangExist(const std::string& name) const {
    return texts.m_lang2Id.count(name) != 0;
}

bool TextManager::idExists(int number) const { return texts.m_id2String.count(number) != 0; }

std::string TextManager::getText(int number) const {
    // Comes before the test for 0, so an unloaded table is reported even for number 0, which
    // otherwise means no text.
    if (texts.m_lang2Id.empty()) return "LANGUAGE NOT LOADED";
    if (number == 0) return std::string();
    auto row = texts.m_id2String.find(number);
    // An unknown number such as 7 shows as "ND : 7".
    if (row == texts.m_id2String.end()) return string_format("ND : %d", number);
    auto lang = texts.m_lang2Id.find(language);
    if (lang == texts.m_lang2Id.end()) return string_format("NDL : %s", language.c_str());
    // A short row is a malformed table: answer an empty text rather than read past it.
    int column = lang->second;
    const std::vector<std::string>& columns = row->second.m_langString;
    if (column < 0 || static_cast<size_t>(column) >= columns.size()) return std::string();
    return columns[static_cast<size_t>(column)];
}

std::string TextManager::getTextByName(const std::string& name) const {
    auto it = texts.m_name2Id.find(name);
    if (it == texts.m_name2Id.end()) return string_format("NDID : %s", name.c_str());
    // The name only leads to the number, so the fallbacks of getText apply here too.
    return getText(it->second);
}

}  // namespace QuorvelLib

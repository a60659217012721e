// The text table: a Texts record read from a file by the text manager, then
// every entry looked up by number and by name in every language, and each
// text used as a format through the checked formatter, as screens use the
// table's format texts.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "idl/records/Thriftserialize.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"

using QuorvelLib::FormatArg;
using QuorvelLib::TextManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::scratchFolder() + "texts.bin";
    fuzz::writeFile(path, data, size);
    TextManager texts;
    {
        // The decode's own budget, the texts, and the copy a load decodes into.
        fuzz::MemoryWatch watch("text table",
                                2 * Thriftserialize::decodeMemoryBudget(static_cast<int>(size)) +
                                    8 * static_cast<uint64_t>(size) + 512 * 1024);
        if (!texts.loadTexts(path)) return 0;
    }
    const std::vector<FormatArg> args = {FormatArg(7), FormatArg("name"), FormatArg(2.5)};
    int looked = 0;
    for (const auto& language : texts.getTexts().m_lang2Id) {
        texts.setLanguage(language.first);
        for (const auto& row : texts.getTexts().m_id2String) {
            if (++looked > 4096) return 0;
            const std::string text = texts.getText(row.first);
            (void)QuorvelLib::safe_format(text, args);
        }
        for (const auto& name : texts.getTexts().m_name2Id) (void)texts.getTextByName(name.first);
    }
    (void)texts.getText(0);
    (void)texts.getText(-1);
    return 0;
}

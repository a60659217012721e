// Shared set-up of the reward list tests: a text table whose formats show
// their argument, a server clock, gift tasks and their rewards written into
// the client state, and readers of a list's rows.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/MessageBox.h"
#include "engine/LabelTTF.h"
#include "getTasks_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/util/TextManager.h"
#include "support/GameWorldFixture.h"

namespace testsupport {

// Gives the reward list tests a known starting state and short ways to read a list. SetUp installs
// the texts and the server time, a test adds its gifts with task, and the screen must be created
// after that because its rows come from this state. The readers go through the "lstBonus" list and
// return plain strings and ids in list order, so that a whole column can be compared at once.
// TearDown empties the shared client state again.
class RewardListsFixture : public GameWorldFixture {
protected:
    // Written into the user base as the server's time; tests with time windows read it back
    // through getCurServerTime and count from there.
    static constexpr int kNow = 1700000000;

    void SetUp() override {
        GameWorldFixture::SetUp();
        QuorvelLib::Texts texts;
        texts.m_lang2Id["CN"] = 0;
        // Each text is its own id, so a failed comparison names the text that was chosen.
        for (int id = 1; id < 1600; ++id)
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        // Comes after the loop, since it replaces four of its plain texts. With the argument
        // visible, text 280 for level 5 reads "T280(5)".
        for (int id : {279, 280, 1445, 1455})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id) + "(%d)"};
        QuorvelLib::TextManager::sharedTextManager()->setTexts(texts);
        // "CN" was mapped to index 0 above, the place of the single string that each text holds.
        QuorvelLib::TextManager::sharedTextManager()->setLanguage("CN");
        data = ferv::GlobalData::sharedGlobalData();
        kickvale::structs::Userbase user;
        user.__set_CurServerTime(kNow);
        data->setUserbase(user);
    }
    // The client data is shared and outlives the fixture, so gifts or windows left in it would
    // show up in the next test.
    void TearDown() override {
        GameWorldFixture::TearDown();
        data->setGifts({});
        data->setGiftRewards({});
        data->setUserbase(kickvale::structs::Userbase());
        data->setUserValues(kickvale::transport::getUserVals::structUserVals());
        data->setGlobalVals(kickvale::structs::structGlobalVals());
    }

    // Writes a gift and its rewards under the same id, replacing what was there. The index is a
    // day in some lists and a needed level in others, and is narrowed to 8 bits, so 127 is the
    // largest that fits. Three rows pay 100, 200 and 300.
    void task(int32_t id, int index, bool ready, int rows = 1) {
        kickvale::transport::getTasks::structRewardInfo info;
        info.__set_RewardIndex(static_cast<int8_t>(index));
        info.__set_CanReceive(ready);
        data->getGifts()[id] = info;
        std::vector<kickvale::structs::structRewardBrief> briefs;
        for (int n = 0; n < rows; ++n) {
            kickvale::structs::structRewardBrief brief;
            brief.__set_SoftMoney(100 * (n + 1));
            briefs.push_back(brief);
        }
        data->getGiftRewards()[id] = briefs;
    }

    static QuorvelLib::ZelkList* listOf(QuorvelLib::Scene* screen) {
        return screen->getControlByName<QuorvelLib::ZelkList>("lstBonus");
    }
    // A missing key and an empty text both read as "".
    static std::string value(const QuorvelLib::ZelkItemData& row, const char* key) {
        QuorvelLib::VariantPtr v = row.getValue(key);
        return v ? std::string(v->getStringValue()) : "";
    }
    // The rows' values of one key, in list order.
    static std::vector<std::string> column(QuorvelLib::Scene* screen, const char* key) {
        std::vector<std::string> out;
        for (const auto& row : listOf(screen)->getItemContainer()->getItemDatas())
            out.push_back(value(*row, key));
        return out;
    }
    static std::vector<int> ids(QuorvelLib::Scene* screen) {
        std::vector<int> out;
        for (const auto& row : listOf(screen)->getItemContainer()->getItemDatas())
            out.push_back(row->getGUID());
        return out;
    }
    static std::string riseUpText(ferv::MenuCommon* screen) {
        QuorvelLib::Actor* box = screen->getMessageBox();
        auto* label = box != nullptr ? box->getControlByName<engine::LabelTTF>("langMsg") : nullptr;
        return label != nullptr ? label->getString() : "<none>";
    }
    static kickvale::structs::structRewards coins(int n) {
        kickvale::structs::structRewards out;
        out.__set_SoftMoney(n);
        return out;
    }

    // Null until SetUp has run; it points at the shared instance, which the fixture does not own.
    ferv::GlobalData* data = nullptr;
};

}  // namespace testsupport

// The friends club and its popups against the game world: the friend
// answers, a text table whose formatted entries show their arguments
// ("T221(40)", "T235(bob)"), users built from a few numbers and readers of
// the rows, cells and red points the screens leave.
#pragma once

#include <string>
#include <vector>

#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "engine/LabelTTF.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkScrollable.h"
#include "quorvel/util/Variant.h"
#include "screens/social/MenuFriendBooster.h"
#include "tests/screens/modes/CampaignFixture.h"
#include "tools/testserver/FriendServices.h"

namespace friendstest {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::labelOf;
using campaigntest::shown;

constexpr int32_t kMe = testserver::GameWorld::kUserId;

inline ks::structUserBriefBase user(int32_t id, const std::string& name = "") {
    ks::structUserBriefBase out;
    out.__set_Id(id);
    out.__set_Name(name.empty() ? "user " + std::to_string(id) : name);
    out.__set_Level(static_cast<int16_t>(id % 50 + 1));
    out.__set_Fans(id * 10);
    out.__set_Profile("face" + std::to_string(id));
    return out;
}

inline std::vector<ks::structUserBriefBase> users(const std::vector<int32_t>& ids) {
    std::vector<ks::structUserBriefBase> out;
    for (int32_t id : ids) out.push_back(user(id));
    return out;
}

inline std::string valueOf(const QuorvelLib::ZelkItemDataPtr& row, const char* key) {
    QuorvelLib::VariantPtr value = row != nullptr ? row->getValue(key) : nullptr;
    return value != nullptr ? value->getStringValue() : "<none>";
}

inline bool flagOf(const QuorvelLib::ZelkItemDataPtr& row, const char* key) {
    QuorvelLib::VariantPtr value = row != nullptr ? row->getValue(key) : nullptr;
    return value != nullptr && value->getBoolValue();
}

inline int intOf(const QuorvelLib::ZelkItemDataPtr& row, const char* key) {
    QuorvelLib::VariantPtr value = row != nullptr ? row->getValue(key) : nullptr;
    return value != nullptr ? value->getIntValue() : -999;
}

// The rows of a list or grid that are not leaving it.
inline std::vector<QuorvelLib::ZelkItemDataPtr> rowsOf(QuorvelLib::NodeContainer* screen,
                                                       const char* list) {
    std::vector<QuorvelLib::ZelkItemDataPtr> out;
    auto* scroll = screen->getControlByName<QuorvelLib::ZelkScrollable>(list);
    if (scroll == nullptr || scroll->getItemContainer() == nullptr) return out;
    for (const auto& row : scroll->getItemContainer()->getItemDatas())
        if (row->getState() != QuorvelLib::ITEM_STATE_DELETING &&
            row->getState() != QuorvelLib::ITEM_STATE_DELETED)
            out.push_back(row);
    return out;
}

inline std::vector<int> idsOf(QuorvelLib::NodeContainer* screen, const char* list) {
    std::vector<int> out;
    for (const auto& row : rowsOf(screen, list)) out.push_back(row->getGUID());
    return out;
}

inline QuorvelLib::ZelkItemDataPtr rowWithId(QuorvelLib::NodeContainer* screen, const char* list,
                                             int id) {
    for (const auto& row : rowsOf(screen, list))
        if (row->getGUID() == id) return row;
    return nullptr;
}

class FriendsFixture : public campaigntest::CampaignFixture {
protected:
    // The screen the club opens over.
    class Opener : public ferv::MenuCommon {
    public:
        static Opener* make() { return initScreen(new Opener()); }

    protected:
        Opener() = default;
    };

    void SetUp() override {
        CampaignFixture::SetUp();
        loadFriendTexts();
        ks::Userbase base = data->getUserbase();
        base.__set_Name("Tester");
        base.__set_SoftMoney(5000);
        base.__set_HardMoney(100);
        base.__set_InviteCode("CODE42");
        data->setUserbase(base);
        ks::structGlobalVals values;
        values.__set_CallHelpCostSoftMoney(10);
        values.__set_BoostCostSoftMoney(7);
        values.__set_BoostExpGot(40);
        values.__set_BoostRatePerSlot(5);
        ks::structVipItem vip;
        vip.__set_CallHelpCount(3);
        vip.__set_BoostFriendCount(2);
        values.__set_VIPDef({vip});
        values.__set_BuySlotCost({{"costSoft", {100, 200, 300, 400}}, {"costHard", {0, 0, 0, 0}}});
        values.__set_UserLevelExp(std::vector<int32_t>(80, 1000));
        data->setGlobalVals(values);
        opener = startFresh(Opener::make());
    }

    // Every text is "T<id>"; the formatted ones show their arguments.
    static void loadFriendTexts() {
        QuorvelLib::Texts texts;
        texts.m_lang2Id["CN"] = 0;
        for (int id = 1; id < 1600; ++id)
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        for (int id : {12, 221, 225, 226, 228, 229})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id) + "(%d)"};
        for (int id : {227, 237, 238})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id) + "(%d,%d)"};
        for (int id : {235, 1420, 1421, 1422, 1435})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id) + "(%s)"};
        texts.m_id2String[10].m_langString = {"T10(%d)"};
        texts.m_id2String[13].m_langString = {"T13(%d,%d)"};
        texts.m_id2String[232].m_langString = {"T232(%s,%d,%d)"};
        QuorvelLib::TextManager* manager = QuorvelLib::TextManager::sharedTextManager();
        manager->setTexts(texts);
        manager->setLanguage("CN");
    }

    // The club as the home screen opens it.
    ferv::MenuFriendBooster* openClub(int callHelp = 0, int requests = 0) {
        club = ferv::MenuFriendBooster::create_noinit();
        club->setFriendCallHelpCount(callHelp);
        club->setFriendRequestCount(requests);
        EXPECT_NE(club->doinit(), nullptr);
        push(club);
        EXPECT_TRUE(pumpUntil([&] { return shown(club, "root"); }));
        return club;
    }

    // Cells are bound within the list's show range, as when the user looks.
    void showRows(QuorvelLib::NodeContainer* screen, const char* list) {
        if (auto* scroll = screen->getControlByName<QuorvelLib::ZelkScrollable>(list))
            scroll->setShowRange(4000.f);
        frames.step(30);
    }
    // A control of the bound cell of the row with that id.
    engine::Node* cellControl(QuorvelLib::NodeContainer* screen, const char* list, int rowId,
                              const char* control) {
        showRows(screen, list);
        QuorvelLib::ZelkItemDataPtr row = rowWithId(screen, list, rowId);
        if (row == nullptr || row->getLinkItem() == nullptr) return nullptr;
        return row->getLinkItem()->getControlByName(control);
    }

    // Answers the confirm dialog on top and waits until it has gone and the
    // replies of what it started have been handled.
    bool answerDialog(int code) {
        QuorvelLib::Scene* dialog = top();
        // Held until it has gone, so a dialog the answer opens cannot be made
        // at its address and pass for it.
        dialog->retain();
        const bool gone = tapDialogButton(code) && pumpUntil([&] { return top() != dialog; });
        dialog->release();
        if (!gone) return false;
        drain();
        frames.step(2);
        return true;
    }
    std::string dialogMessage() {
        if (auto* dialog = dynamic_cast<ferv::ConfirmDialog*>(top())) return labelOf(dialog, "msg");
        if (auto* box = dynamic_cast<ferv::MessageBox*>(top())) return labelOf(box, "msg");
        return "<no dialog>";
    }
    std::string redPoint(const char* name) {
        if (!shown(club, name)) return "hidden";
        engine::Node* sprite = club->getControlByName(name)->getChildren().front();
        return dynamic_cast<engine::LabelTTF*>(sprite->getChildren().front())->getString();
    }
    size_t sent(int serviceId) const { return world.callsTo(serviceId).size(); }

    testserver::FriendServices friendWorld{world};
    Opener* opener = nullptr;
    ferv::MenuFriendBooster* club = nullptr;
};

}  // namespace friendstest

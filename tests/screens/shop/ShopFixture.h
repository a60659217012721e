// Shop screens against the game world: the shop's services installed, the
// texts of the shop's messages as "T<id>" (those taking values show them in
// brackets), the client state reset for every test, and readers of labels,
// rise-up messages, message boxes and list rows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/base/ConfirmDialog.h"
#include "core/base/MenuCommon.h"
#include "core/base/MessageBox.h"
#include "core/state/GlobalData.h"
#include "engine/AudioEngine.h"
#include "engine/LabelTTF.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/util/TextManager.h"
#include "support/GameWorldFixture.h"
#include "tools/testserver/PurchaseServices.h"
#include "tools/testserver/ShopServices.h"

namespace shoptest {

namespace ks = kickvale::structs;

class ShopFixture : public testsupport::GameWorldFixture {
protected:
    // The base class is built before these members, so world already exists when the two services
    // are installed on it, and they are gone again before it is.
    ShopFixture() : shop(world), purchases(world) {}

    void SetUp() override {
        GameWorldFixture::SetUp();
        // Lists bind the rows within a screen's width of their centre.
        savedWidth_ = QuorvelLib::ScreenMetrics::s_deviceWidth;
        // This is a static value, so what a list binds would otherwise depend on what ran before;
        // TearDown puts the saved width back.
        QuorvelLib::ScreenMetrics::s_deviceWidth = 480.f;
        addTexts();
        resetClientState();
    }
    // The order matters: drain comes first so that a late reply cannot write into the state just
    // cleared, and the base class goes last because the steps before it still use its world.
    void TearDown() override {
        drain();
        resetClientState();
        QuorvelLib::ScreenMetrics::s_deviceWidth = savedWidth_;
        GameWorldFixture::TearDown();
    }

    static void addTexts() {
        // Edits the table in place, so ids not named here keep the texts they have.
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        for (int id : {20, 81, 83, 110, 163, 164, 165, 204, 241, 243, 244, 245, 247, 248, 249, 301,
                       396, 492})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        // The arguments show up in the label: text 491 with 50 and 1 reads "T491(50,1)", which
        // lets a test check the numbers handed to the message.
        const std::vector<std::pair<int, const char*>> formats = {
            {240, "T240(%d)"},  {242, "T242(%d)"},       {246, "T246(%d)"},
            {406, "T406(%d)"},  {408, "T408(%s,%d,%s)"}, {397, "T397(%d,%s,%d,%s)"},
            {56, "T56(%d,%d)"}, {57, "T57(%d,%d)"},      {491, "T491(%d,%d)"},
            {1549, "T1549(%d)"}};
        for (const auto& format : formats)
            texts.m_id2String[format.first].m_langString = {format.second};
    }
    // Gifts and quests are not among the values cleared here; a fixture that fills them has to
    // look after them itself.
    static void resetClientState() {
        ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
        data->getUserbase() = ks::Userbase();
        data->setBag(ferv::GlobalData::GoodsMap());
        data->setUserTeam(ks::Userteam());
        data->setPlayerStates(ferv::GlobalData::PlayerStateMap());
        data->setGlobalVals(ks::structGlobalVals());
        data->setUserValues(kickvale::transport::getUserVals::structUserVals());
        data->setGiftRewards(ferv::GlobalData::GiftRewardMap());
    }
    static ferv::GlobalData* data() { return ferv::GlobalData::sharedGlobalData(); }
    // A reference into the shared state, as with values, so a setter called on it takes effect at
    // once.
    static ks::Userbase& user() { return data()->getUserbase(); }
    static ks::structGlobalVals& values() { return data()->getGlobalVals(); }
    // The user base on both sides, for the user of the world.
    void shareUser() {
        user().__set_Id(testserver::GameWorld::kUserId);
        // Copied after the id is set and captured by value, so the edit works on its own snapshot.
        // Later changes to the client's user reach the server only through another call.
        const ks::Userbase base = user();
        const ks::structGlobalVals vals = values();
        world.edit([base, vals](testserver::WorldState& s) {
            s.user = base;
            s.globalVals = vals;
        });
    }
    // VIP rows 0 to count - 1 with the daily limits.
    static void vipRows(int count, int16_t coinLimit, int16_t energyLimit) {
        // Makes a second call replace the rows instead of adding to them.
        values().VIPDef.clear();
        for (int i = 0; i < count; ++i) {
            ks::structVipItem row;
            // Row 0 needs nothing and row 5 needs 500, so six rows describe the levels 0 to 5.
            row.__set_HardMoneyNeed(100 * i);
            row.__set_BuySoftCount(coinLimit);
            row.__set_BuyEnergyCount(energyLimit);
            values().VIPDef.push_back(row);
        }
    }

    template <class Container>
    static std::string labelOf(Container* container, const std::string& name) {
        if (container == nullptr) return "<none>";
        auto* label = container->template getControlByName<engine::LabelTTF>(name);
        return label != nullptr ? label->getString() : "<none>";
    }
    template <class Container>
    static bool visible(Container* container, const std::string& name) {
        // A missing node reads as hidden, so a false result alone does not show that the control
        // exists.
        engine::Node* node = container != nullptr ? container->getControlByName(name) : nullptr;
        return node != nullptr && node->isVisible();
    }
    // The text of the screen's rise-up message; "" when it showed none.
    static std::string riseUpText(ferv::MenuCommon* screen) {
        QuorvelLib::Actor* box = screen->getMessageBox();
        return box != nullptr ? labelOf(box, "langMsg") : "";
    }
    // Empties the label and leaves the box in place, so a later riseUpText reads "" until another
    // message is shown. The box must hold a "langMsg" label.
    static void clearRiseUp(ferv::MenuCommon* screen) {
        if (QuorvelLib::Actor* box = screen->getMessageBox())
            box->getControlByName<engine::LabelTTF>("langMsg")->setString("");
    }
    // The message box or confirm dialog on top, with its title and text.
    static ferv::MessageBox* messageBox() { return dynamic_cast<ferv::MessageBox*>(top()); }
    static ferv::ConfirmDialog* confirmDialog() {
        return dynamic_cast<ferv::ConfirmDialog*>(top());
    }
    // Answers the message box on top: its OK (or Yes) button.
    void answerMessageBox() {
        ferv::MessageBox* box = messageBox();
        // A failed assertion leaves only this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_NE(box, nullptr);
        box->onOk(nullptr);
        frames.step(2);
    }

    static std::vector<QuorvelLib::ZelkItemDataPtr> rowsOf(QuorvelLib::Scene* screen,
                                                           const char* list = "goodsList") {
        // Finds horizontal lists only. A missing list looks the same as an empty one, so check the
        // size before taking a row by index.
        auto* holder = screen->getControlByName<QuorvelLib::ZelkHList>(list);
        if (holder == nullptr || holder->getItemContainer() == nullptr) return {};
        return holder->getItemContainer()->getItemDatas();
    }
    static std::string rowText(const QuorvelLib::ZelkItemDataPtr& row, const char* key) {
        QuorvelLib::VariantPtr value = row->getValue(key);
        return value != nullptr ? value->getStringValue() : "<none>";
    }
    static bool rowFlag(const QuorvelLib::ZelkItemDataPtr& row, const char* key) {
        QuorvelLib::VariantPtr value = row->getValue(key);
        // False stands for a missing key as well as for a value of false.
        return value != nullptr && value->getBoolValue();
    }
    // How many times the sound effect was started.
    static int sfxCount(const std::string& path) {
        // Counts the play requests the audio engine holds whose path matches exactly; take the
        // number before and after an action to see what that action added.
        int count = 0;
        for (const auto& request :
             engine::AudioEngine::getInstance()->getRequests(engine::AudioEngine::Op::PlayEffect))
            if (request.path == path) ++count;
        return count;
    }

    testserver::ShopServices shop;
    testserver::PurchaseServices purchases;

private:
    float savedWidth_ = 0.f;
};

}  // namespace shoptest

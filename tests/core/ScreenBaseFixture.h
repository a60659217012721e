// Screens on the screen base against the game world: a screen that notes
// the hooks of the base's flows and the caller extra of every reply it
// sees, the texts of the base's dialogs and messages, a client state reset
// for every test, list rows built from a small row layout, and readers of
// the dialog on top.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/base/ConfirmDialog.h"
#include "core/base/MenuCommon.h"
#include "core/state/GlobalData.h"
#include "engine/LabelTTF.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkScript.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/util/TextManager.h"
#include "support/GameWorldFixture.h"

namespace screenbase {

class BaseScreen : public ferv::MenuCommon {
public:
    static BaseScreen* make() { return initScreen(new BaseScreen()); }

    bool onInit() override {
        content = engine::Node::create();
        addChild(content);
        regeisterControl("root", content);
        // What loading a layout does first.
        registerCommonCallBackFuncs();
        registerCallBackFuncs();
        return true;
    }
    // A screen that shows the bag binds the enlargement button itself.
    void registerCallBackFuncs() override {
        ferv::MenuCommon::registerCallBackFuncs();
        registerMenuEventHandle("onDilatation", &ferv::MenuCommon::onDilatation);
    }
    void solveFinished(HttpResponce* record) override {
        std::map<std::string, std::string>& values = record->getKeyValues();
        auto exid = values.find(kExid);
        replies.push_back({record->getNameKey(), exid == values.end() ? "<none>" : exid->second});
        ferv::MenuCommon::solveFinished(record);
    }
    void afterAnnouncementAction() override { ++afterActions; }
    void initAnnouncements() override { ++announcementInits; }

    struct Seen {
        std::string nameKey;
        std::string exid;
    };
    std::vector<Seen> replies;
    int afterActions = 0;
    int announcementInits = 0;
    engine::Node* content = nullptr;

protected:
    BaseScreen() = default;
};

// The buttons of the row layout, by the callback they name.
inline const std::vector<std::string>& rowCallbacks() {
    static const std::vector<std::string> names = {
        "onGotoShop", "onAddDiamond",           "onGotoGameMode",     "onGotoGacha",
        "onOpenUrl",  "onDilatation",           "onGotoChampionship", "onRecieve",
        "onSurvey",   "onGotoGuildChampionship"};
    return names;
}

class ScreenBaseFixture : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        addTexts();
        resetClientState();
        screen = start(BaseScreen::make());
        // Kept beyond a replace, so a test can still read what it saw.
        screen->retain();
    }
    void TearDown() override {
        drain();
        screen->release();
        screen = nullptr;
        resetClientState();
        GameWorldFixture::TearDown();
    }

    static void addTexts() {
        QuorvelLib::TextManager* manager = QuorvelLib::TextManager::sharedTextManager();
        QuorvelLib::Texts& texts = manager->getTexts();
        for (int id :
             {98, 99, 110, 153, 154, 155, 157, 158, 159, 160, 161, 162, 163, 164, 165, 1530})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        texts.m_id2String[156].m_langString = {"T156 level %d"};
    }
    static void resetClientState() {
        ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
        data->getUserbase() = kickvale::structs::Userbase();
        data->setBag(ferv::GlobalData::GoodsMap());
        data->setUserTeam(kickvale::structs::Userteam());
        data->setAnnouncements(ferv::GlobalData::AnnouncementMap());
        data->setSheet(kickvale::structs::structSheet());
        data->setMyGuild(kickvale::structs::structGuildDetail());
        data->setIsInGuild(false);
        engine::Director::getInstance()->setDepthTest(false);
    }
    static kickvale::structs::Userbase& user() {
        return ferv::GlobalData::sharedGlobalData()->getUserbase();
    }

    static ferv::ConfirmDialog* dialog() { return dynamic_cast<ferv::ConfirmDialog*>(top()); }
    template <class Container>
    static std::string labelOf(Container* container, const char* name) {
        auto* label = container->template getControlByName<engine::LabelTTF>(name);
        return label != nullptr ? label->getString() : "<none>";
    }
    // The text of the screen's rise-up message; "" when it showed none.
    std::string riseUpText() const {
        QuorvelLib::Actor* box = screen->getMessageBox();
        return box != nullptr ? labelOf(box, "langMsg") : "";
    }

    // A list row under the screen: one button per shared callback, the
    // action script and the link label, bound to a row of that id.
    QuorvelLib::ZelkItem* addRow(int id, const std::string& action, const std::string& url) {
        if (rowFile.empty()) rowFile = resources.write("row.ccbi", rowLayout());
        row = std::make_shared<QuorvelLib::ZelkItemData>();
        row->setCCBFile(rowFile);
        row->setGUID(id);
        QuorvelLib::ZelkItem* cell = QuorvelLib::ZelkItem::create();
        cell->loadCCB(rowFile.c_str(), screen);
        row->bindItem(cell, false);
        cell->setPosition(engine::Vec2(0, 0));
        screen->addChild(cell);
        if (auto* script = cell->getControlByName<QuorvelLib::ZelkScript>("funcAction"))
            script->setScript(action);
        if (auto* link = cell->getControlByName<engine::LabelTTF>("url")) link->setString(url);
        return cell;
    }
    // Presses the button of the row that names the callback.
    void press(QuorvelLib::ZelkItem* cell, const std::string& callback) {
        engine::Node* button = cell->getControlByName(callback);
        ASSERT_NE(button, nullptr) << callback;
        taps.tapNode(button);
        // A button answers a moment after the finger is lifted.
        frames.step(6);
    }

    BaseScreen* screen = nullptr;
    std::shared_ptr<QuorvelLib::ZelkItemData> row;
    std::string rowFile;

private:
    static std::string rowLayout() {
        std::string children;
        const std::vector<std::string>& names = rowCallbacks();
        for (size_t i = 0; i < names.size(); ++i) {
            const int x = 60 + static_cast<int>(i % 4) * 110;
            const int y = 290 - static_cast<int>(i / 4) * 60;
            children += R"({"class": "ZelkSimpleButton", "member": ")" + names[i] +
                        R"(", "properties": [
                {"name": "position", "type": "position", "value": [)" +
                        std::to_string(x) + ", " + std::to_string(y) + R"(]},
                {"name": "normalSpriteFrame", "type": "spriteFrame",
                 "value": "images/resui/buttons/20003.png"},
                {"name": "block", "type": "block", "value": {"selector": ")" +
                        names[i] + R"(", "target": "owner"}}]},
            )";
        }
        return R"({"root": {"class": "Node", "properties": [
            {"name": "contentSize", "type": "size", "value": [480, 320]}],
          "children": [)" +
               children + R"(
            {"class": "ZelkScript", "member": "funcAction"},
            {"class": "ZelkLabel", "member": "url", "properties": [
              {"name": "string", "type": "text", "value": ""}]}]}})";
    }
};

}  // namespace screenbase

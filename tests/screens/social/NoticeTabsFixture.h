// The notice center's row tabs against the game world: the campaign
// fixture's numbered texts (with the formats the reward texts take), the
// screen opened on a chosen tab, and readers for its rows and their cells.
#pragma once

#include <string>
#include <vector>

#include "core/state/GlobalData.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "screens/social/MenuNoticeCenter.h"
#include "tests/screens/modes/CampaignFixture.h"

namespace noticetest {

class NoticeTabsFixture : public campaigntest::CampaignFixture {
protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        texts.m_id2String[46].m_langString = {"T46(%d)"};
        texts.m_id2String[344].m_langString = {"T344(%s,%d,%d)"};
        texts.m_id2String[345].m_langString = {"T345(%d,%d)"};
        texts.m_id2String[346].m_langString = {"T346(%d)"};
        data->setUserValues({});
        data->setId2Profile({});
        data->setReplayMode(false);
    }
    void TearDown() override {
        CampaignFixture::TearDown();
        data->setUserValues({});
        data->setReplayMode(false);
    }

    ferv::MenuNoticeCenter* open(ferv::NoticeTabs tab = ferv::kNoticeAnnouncements) {
        screen = ferv::MenuNoticeCenter::create_noinit();
        screen->setEnterTab(tab);
        screen->doinit();
        startFresh(screen);
        drain();
        frames.step();
        return screen;
    }
    // Shows the list's panel so that its rows get cells.
    void showList(const char* button, const char* list) {
        screen->getControlByName<QuorvelLib::ZelkList>(list)->setShowRange(320.f);
        screen->getControlByName<QuorvelLib::ZelkCheckBox>(button)->setChecked(true);
        drain();
        frames.step(30);
    }
    std::vector<QuorvelLib::ZelkItemDataPtr> rows(const char* list) {
        auto* l = screen->getControlByName<QuorvelLib::ZelkList>(list);
        return l->getItemContainer()->getItemDatas();
    }
    std::vector<int> ids(const char* list) {
        std::vector<int> out;
        for (const auto& r : rows(list))
            if (r->getState() != QuorvelLib::ITEM_STATE_DELETING &&
                r->getState() != QuorvelLib::ITEM_STATE_DELETED)
                out.push_back(r->getGUID());
        return out;
    }
    QuorvelLib::ZelkItemDataPtr row(const char* list, int id) {
        for (const auto& r : rows(list))
            if (r->getGUID() == id) return r;
        return nullptr;
    }
    // The named control in the cell of the row, null without a cell.
    engine::Node* control(const char* list, int id, const char* name) {
        QuorvelLib::ZelkItemDataPtr r = row(list, id);
        if (r == nullptr || r->getLinkItem() == nullptr) return nullptr;
        return r->getLinkItem()->getControlByName(name);
    }
    static std::string text(const QuorvelLib::ZelkItemDataPtr& r, const char* key) {
        auto v = r != nullptr ? r->getValue(key) : nullptr;
        return v != nullptr ? v->getStringValue() : "<none>";
    }
    static std::string flag(const QuorvelLib::ZelkItemDataPtr& r, const char* key) {
        auto v = r != nullptr ? r->getValue(key) : nullptr;
        return v == nullptr ? "<none>" : v->getBoolValue() ? "yes" : "no";
    }
    // The last diamond rise-up message of the screen.
    std::string diamondRiseUp() {
        return campaigntest::labelOf(screen->getMessageBox(), "shortMsg");
    }
    bool visible(const char* name) { return screen->getControlByName(name)->isVisible(); }

    ferv::MenuNoticeCenter* screen = nullptr;
};

}  // namespace noticetest

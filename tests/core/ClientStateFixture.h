// A client state built in the test over a fresh engine: the frame driver's
// manual clock, a temporary resource root, an empty library scene stack and
// a text table of the test's own, restored afterwards.
#pragma once

#include <map>
#include <string>

#include "core/state/GlobalData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/TextManager.h"
#include "support/EngineFixture.h"

namespace coretest {

namespace ks = kickvale::structs;

class ClientStateFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        QuorvelLib::Director::s_sceneStack.clear();
        QuorvelLib::TextManager* texts = QuorvelLib::TextManager::sharedTextManager();
        savedTexts_ = texts->getTexts();
        savedLanguage_ = texts->getLanguage();
    }
    void TearDown() override {
        QuorvelLib::TextManager* texts = QuorvelLib::TextManager::sharedTextManager();
        texts->setTexts(savedTexts_);
        texts->setLanguage(savedLanguage_);
        QuorvelLib::Director::s_sceneStack.clear();
        EngineFixture::TearDown();
    }

    // Replaces the text table with one language holding these texts.
    static void useTexts(const std::map<int, std::string>& entries) {
        QuorvelLib::Texts table;
        table.m_lang2Id["CN"] = 0;
        for (const auto& entry : entries)
            table.m_id2String[entry.first].m_langString = {entry.second};
        QuorvelLib::TextManager::sharedTextManager()->setTexts(table);
        QuorvelLib::TextManager::sharedTextManager()->setLanguage("CN");
    }

    // Stores a user base of user 7 made by the server at serverTime.
    void storeUser(ks::Userbase base, int32_t serverTime = 1000000) {
        base.Id = 7;
        base.CurServerTime = serverTime;
        data.setUserbase(base);
    }

    ferv::GlobalData data;

private:
    QuorvelLib::Texts savedTexts_;
    std::string savedLanguage_;
};

}  // namespace coretest

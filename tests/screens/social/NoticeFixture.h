// The notice center and the announcements popup against the game world:
// announcements whose page packs are real zip archives made here and
// delivered through the announcements call, the cache on the search paths
// as at start-up, and helpers to read the rows the screens built.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "announcement_types.h"
#include "core/state/GlobalData.h"
#include "engine/FileUtils.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/util/FileManager.h"
#include "support/GameWorldFixture.h"
#include "support/ZipFixture.h"

namespace testsupport {

// Gives notice tests a game world with announcements in it and a client state emptied around each
// test. A test builds entries with announcement, which packs a page through zipBytes, and puts
// them into the server's state with putAnnouncements. The remaining helpers read the rows of a
// named ZelkList from the screen under test.
class NoticeFixture : public GameWorldFixture {
protected:
    // A page with the three buttons the rows switch.
    static constexpr const char* kPage =
        R"({"root": {"class": "Node", "properties": [], "children": [
            {"class": "Node", "member": "btn0", "properties": []},
            {"class": "Node", "member": "btn1", "properties": []},
            {"class": "Node", "member": "btn2", "properties": []}]}})";

    void SetUp() override {
        GameWorldFixture::SetUp();
        // GlobalData and FileUtils are shared by the tests of one process, so whatever an earlier
        // test left behind is replaced here, after the base set-up.
        engine::FileUtils::getInstance()->setSearchPaths(
            {QuorvelLib::FileManager::getPathInCache("datas")});
        ferv::GlobalData::sharedGlobalData()->setAnnouncements({});
        ferv::GlobalData::sharedGlobalData()->setUserValues({});
        ferv::GlobalData::sharedGlobalData()->setNoticeCount({});
    }
    void TearDown() override {
        ferv::GlobalData::sharedGlobalData()->setAnnouncements({});
        ferv::GlobalData::sharedGlobalData()->setUserValues({});
        ferv::GlobalData::sharedGlobalData()->setHasNewAnnouncement(false);
        engine::FileUtils::getInstance()->setSearchPaths({});
        GameWorldFixture::TearDown();
    }

    std::string zipBytes(const ZipEntries& entries) {
        // The counter gives each pack a file name of its own, pack-1.zip, then pack-2.zip; the
        // file is removed once its bytes are read.
        const std::string path = resources.path() + "pack-" + std::to_string(++zips_) + ".zip";
        EXPECT_TRUE(makeZip(path, entries));
        const std::vector<unsigned char> bytes = readFile(path);
        std::filesystem::remove(path);
        return std::string(bytes.begin(), bytes.end());
    }
    // An announcement with its own page pack.
    kickvale::structs::Announcement announcement(int32_t id, bool finished, bool received,
                                                 int32_t prio = 0) {
        kickvale::structs::Announcement a;
        a.__set_ID(id);
        // Id 7 gets the path "am7", while the page inside the pack is named am.ccbi whatever the
        // id.
        a.__set_CCBPath("am" + std::to_string(id));
        a.__set_IsTaskFinished(finished);
        a.__set_IsRewardReceived(received);
        a.__set_Prio(prio);
        a.__set_updateTime(1);
        a.__set_PackageData(zipBytes({{"am.ccbi", kPage}}));
        return a;
    }
    void putAnnouncements(const std::vector<kickvale::structs::Announcement>& list) {
        world.edit([&](testserver::WorldState& s) {
            // Replaces the server's whole set; entries are stored by ID, so of two with the same
            // ID the later one stays.
            s.announcements.clear();
            for (const auto& a : list) s.announcements[a.ID] = a;
        });
    }

    // Gives the ids in container order without the rows on their way out, which can still be in
    // the container. A missing list reads as an empty one.
    static std::vector<int> rowIds(QuorvelLib::Scene* screen, const char* list) {
        std::vector<int> ids;
        auto* l = screen->getControlByName<QuorvelLib::ZelkList>(list);
        if (l == nullptr) return ids;
        for (const auto& row : l->getItemContainer()->getItemDatas())
            if (row->getState() != QuorvelLib::ITEM_STATE_DELETING &&
                row->getState() != QuorvelLib::ITEM_STATE_DELETED)
                ids.push_back(row->getGUID());
        return ids;
    }
    // Unlike rowIds this also finds rows being deleted, and it needs the list to exist; null means
    // that no row has the id.
    static QuorvelLib::ZelkItemDataPtr row(QuorvelLib::Scene* screen, const char* list, int id) {
        auto* l = screen->getControlByName<QuorvelLib::ZelkList>(list);
        for (const auto& r : l->getItemContainer()->getItemDatas())
            if (r->getGUID() == id) return r;
        return nullptr;
    }
    static bool flag(const QuorvelLib::ZelkItemDataPtr& r, const char* key) {
        auto value = r->getValue(key);
        // A key the row does not have reads as false.
        return value != nullptr && value->getBoolValue();
    }
    // "btn0 btn2": the buttons a row shows.
    static std::string buttons(const QuorvelLib::ZelkItemDataPtr& r) {
        // The names come in fixed order with one space between them, and the result is empty when
        // no button is visible.
        std::string out;
        for (const char* key : {"btn0", "btn1", "btn2"})
            if (flag(r, (std::string(key) + ".Visible").c_str()))
                out += (out.empty() ? "" : " ") + std::string(key);
        return out;
    }

private:
    int zips_ = 0;
};

}  // namespace testsupport

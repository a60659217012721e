// The camp choice (order, eliminated camps, pictures, joining) and the camp
// reward table.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/MessageBox.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "screens/modes/MenuCampBonusInfo.h"
#include "screens/modes/MenuCampChoose.h"
#include "screens/modes/MenuCampMatch.h"
#include "tests/screens/modes/CampFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::labelOf;
using ferv::MenuCampChoose;
using laddertest::rowsOf;
using laddertest::textOf;

// Looks up a horizontal list by control name and hands back its row data in list order. A null
// holder, a missing control or a list without an item container all give an empty vector, so a
// broken screen shows up as a failed expectation and not as a null access.
std::vector<QuorvelLib::ZelkItemDataPtr> hRowsOf(QuorvelLib::NodeContainer* holder,
                                                 const char* name) {
    auto* list =
        holder != nullptr ? holder->getControlByName<QuorvelLib::ZelkHList>(name) : nullptr;
    if (list == nullptr || list->getItemContainer() == nullptr) return {};
    return list->getItemContainer()->getItemDatas();
}

class MenuCampChooseTest : public camptest::CampFixture {
protected:
    // The pick button of that camp's row.
    static engine::Node* pickButton(MenuCampChoose* screen, int campId) {
        // A row's GUID holds the camp id, and the button sits in the cell linked to that row. Rows
        // without a linked cell are passed over, and null comes back when none fits.
        for (const auto& row : hRowsOf(screen, "campList")) {
            if (row->getGUID() != campId || row->getLinkItem() == nullptr) continue;
            return row->getLinkItem()->getControlByName("btnChooseCamp");
        }
        return nullptr;
    }
};

TEST_F(MenuCampChooseTest, CampsShowBestScoreFirstWithTheEliminatedLast) {
    MenuCampChoose* screen = open<MenuCampChoose>();
    EXPECT_EQ(labelOf(screen, "matchName"), "T691(Spring)");
    const auto rows = hRowsOf(screen, "campList");
    std::vector<int> ids;
    for (const auto& row : rows) ids.push_back(row->getGUID());
    // Camp 2 (Blue) leads camp 1 (Red), and camp 3 (Green) is eliminated. Its sort value of -1,
    // checked below, goes with the last place.
    EXPECT_EQ(ids, (std::vector<int>{2, 1, 3}));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(textOf(rows[0], "#animation"), "normal");
    EXPECT_EQ(textOf(rows[2], "#animation"), "eliminate");
    EXPECT_EQ(rows[2]->getSortValue(), -1);
    EXPECT_EQ(textOf(rows[2], "name.String"), "Green");
    // "a.png" keeps its one ".png"; "b" gets it.
    const std::string blue = textOf(rows[0], "emblem.Url");
    const std::string red = textOf(rows[1], "emblem.Url");
    // "/ferv/camp/b.png" is exactly 16 characters long, so comparing the last 16 checks folder,
    // name and extension while leaving the start of the address open. A doubled ".png" would shift
    // the tail and fail here.
    EXPECT_EQ(blue.substr(blue.size() - 16), "/ferv/camp/b.png");
    EXPECT_EQ(red.substr(red.size() - 16), "/ferv/camp/a.png");
    const std::string local = textOf(rows[1], "emblem.LocalFilePath");
    EXPECT_NE(local.find("datas/res/images/camp/a.png"), std::string::npos);
}

TEST_F(MenuCampChooseTest, APictureNameWithAPathGetsNoSource) {
    // One name climbs out of the folder, one has a subfolder and one is empty. Each must give an
    // empty source list, so no picture is asked for from the web or from local files.
    for (const char* image : {"../x", "a/b.png", ""}) {
        SCOPED_TRACE(image);
        const ferv::PictureSources sources = MenuCampChoose::campPicture(image);
        EXPECT_TRUE(sources.empty());
    }
}

TEST_F(MenuCampChooseTest, AnEliminatedCampOnlyShowsTheMessage) {
    MenuCampChoose* screen = open<MenuCampChoose>();
    engine::Node* button = pickButton(screen, 3);
    ASSERT_NE(button, nullptr);
    // The button's tag has to equal the camp id, which ties the pressed button to its row.
    EXPECT_EQ(button->getTag(), 3);
    screen->onAskChooseCamp(button, 32);
    frames.step(2);
    EXPECT_EQ(laddertest::riseUp(screen), MenuCampChoose::kEliminatedText);
    EXPECT_EQ(top(), screen);
    // Checked only after the frames have run, so a request sent late by the press would still be
    // counted.
    EXPECT_TRUE(world.callsTo(MenuCampChoose::kUserCamp).empty());
}

TEST_F(MenuCampChooseTest, JoiningAsksThenSendsTheCampAndOpensTheHub) {
    MenuCampChoose* screen = open<MenuCampChoose>();
    screen->onAskChooseCamp(pickButton(screen, 2), 32);
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MessageBox>());
    EXPECT_EQ(labelOf(top(), "msg"), "您确定要加入 Blue 阵营吗?");
    // Starts from the fixture's own record and changes the camp alone. The server has to hold this
    // answer before onOk is called, because confirming is what sends the request.
    tr::userCamp::Response joined = mine;
    joined.__set_CampId(2);
    camps.setUserCamp(joined);
    static_cast<ferv::MessageBox*>(top())->onOk(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuCampMatch>(); }));
    // The first request is the join itself. The hub that opens afterwards can ask the same service
    // again, so the list may be longer than one and just its front is checked.
    const auto sent = world.requests<tr::userCamp::Request>(MenuCampChoose::kUserCamp);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().OptNewCampId.Value, 2);
    // The new camp id is optional and travels as a value with a flag, so both parts are checked.
    // ClearCDTime must stay false, as joining is not a request to end the cool-down.
    EXPECT_TRUE(sent.front().OptNewCampId.IsDefined);
    EXPECT_FALSE(sent.front().ClearCDTime);
    EXPECT_EQ(data->getMyCamp().CampId, 2);
}

TEST_F(MenuCampChooseTest, AReplyForAnUnlistedCampKeepsTheScreen) {
    MenuCampChoose* screen = open<MenuCampChoose>();
    tr::userCamp::Response odd = mine;
    // The competition lists camps 1, 2 and 3, so a reply naming camp 9 cannot be taken over. The
    // user asked for camp 1 and still has camp 1 stored at the end, with the failure text on the
    // same screen.
    odd.__set_CampId(9);
    camps.setUserCamp(odd);
    screen->onAskChooseCamp(pickButton(screen, 1), 32);
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MessageBox>());
    static_cast<ferv::MessageBox*>(top())->onOk(nullptr);
    drain();
    frames.step(4);
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(laddertest::riseUp(screen), MenuCampChoose::kJoinFailedText);
    EXPECT_EQ(data->getMyCamp().CampId, 1);
}

class MenuCampBonusInfoTest : public camptest::CampFixture {};

TEST_F(MenuCampBonusInfoTest, RowsNameTheirPositionBands) {
    struct Row {
        const char* name;
        std::vector<int> keys;
        std::vector<std::string> names;
    } rows[] = {
        {"four bands", {1, 2, 3, 11}, {"T270(1)", "T270(2)", "T361(3,10)", "T362(11)"}},
        {"one band", {5}, {"T362(5)"}},
        {"none", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ks::structGlobalVals vals;
        std::map<int32_t, ks::structRewardBrief> bands;
        for (int key : row.keys) {
            ks::structRewardBrief brief;
            brief.__set_SoftMoney(key * 100);
            bands[key] = brief;
        }
        vals.__set_mapCampRewards(bands);
        // The rewards have to be in the shared data before the screen opens, since its rows are
        // read right after opening.
        data->setGlobalVals(vals);
        auto* screen = open<ferv::MenuCampBonusInfo>();
        EXPECT_EQ(laddertest::timelineOf(screen), "camp");
        std::vector<std::string> names;
        std::vector<int> ids;
        for (const auto& shown : rowsOf(screen, "lstBonusInfo")) {
            names.push_back(textOf(shown, "name.String"));
            ids.push_back(shown->getGUID());
        }
        EXPECT_EQ(names, row.names);
        // A row's GUID is the band's key, so this also proves that the rows come in ascending key
        // order.
        EXPECT_EQ(ids, row.keys);
    }
}

}  // namespace

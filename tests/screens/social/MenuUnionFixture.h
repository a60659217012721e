// The guild screen against the game world: guilds built from a few
// entries, the readers of its grids, rows and timelines, and a fixture that
// opens the screen with or without an own guild.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "confirmJoinGuild_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "createGuild_types.h"
#include "engine/TimelineManager.h"
#include "getChampionships_types.h"
#include "getGuildList_types.h"
#include "promoteGuildManager_types.h"
#include "quitGuild_types.h"
#include "quorvel/base/AnimationPlayer.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/util/Variant.h"
#include "screens/modes/MenuStage.h"
#include "screens/social/MenuUnion.h"
#include "screens/social/MenuUnionFormation.h"
#include "screens/social/MenuUnionIconSet.h"
#include "screens/social/MenuUnionMembers.h"
#include "screens/social/MenuUserDetail.h"
#include "tests/screens/modes/CampaignFixture.h"
#include "updateGuildBase_types.h"

namespace uniontest {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::labelOf;
using campaigntest::shown;
using ferv::MenuUnion;

// An entry with this user id stands for the player, which is how a test gives the player a role in
// the guild.
constexpr int32_t kMe = testserver::GameWorld::kUserId;

// A guild of entries given as (user id, role, confirmed) in list order.
struct Entry {
    int32_t user;
    // The number is cast to the guild role as it is, without a range check.
    int role;
    bool confirmed;
};

// User 7 becomes member 5007 with 7 fans. The member id differs from the user id on purpose of the
// checks: code that mixes up the two finds no match.
inline ks::structGuildDetail guildOf(const std::vector<Entry>& entries) {
    ks::structGuildDetail guild;
    guild.GuildBase.__set_Id(77);
    guild.GuildBase.__set_Name("the guild");
    // Counts every entry, confirmed or not. The field is an int8_t, so a guild has to stay at 127
    // entries or fewer.
    guild.GuildBase.__set_CurMembers(static_cast<int8_t>(entries.size()));
    for (const Entry& entry : entries) {
        ks::structGuildMember member;
        member.__set_MemberId(entry.user + 5000);
        member.GuildUserBase.__set_Id(entry.user);
        member.GuildUserBase.__set_Name("user " + std::to_string(entry.user));
        member.GuildUserBase.__set_Fans(entry.user);
        member.__set_Role(static_cast<ks::GUILD_ROLE::type>(entry.role));
        member.__set_Confirmed(entry.confirmed ? 1 : 0);
        guild.GuildMembers.push_back(member);
    }
    return guild;
}

inline ks::structGuildBase listedGuild(int id, int minFans, int mode) {
    ks::structGuildBase guild;
    guild.__set_Id(id);
    guild.__set_Name("guild " + std::to_string(id));
    guild.__set_MinFans(minFans);
    guild.__set_ConfirmMethod(static_cast<int8_t>(mode));
    // The fixture registers a symbol only under key 100, so 900 has no entry in the symbol system.
    guild.__set_Symbol(900);
    return guild;
}

// Missing content or a missing grid gives null, which idsOf turns into an empty list. Through both
// together, an absent grid looks the same as an empty one.
inline QuorvelLib::ZelkItemContainer* rowsOf(QuorvelLib::NodeContainer* content, const char* grid) {
    auto* list =
        content != nullptr ? content->getControlByName<QuorvelLib::ZelkGrid>(grid) : nullptr;
    return list != nullptr ? list->getItemContainer() : nullptr;
}

inline std::string stringOf(const QuorvelLib::ZelkItemDataPtr& row, const char* key) {
    QuorvelLib::VariantPtr value = row != nullptr ? row->getValue(key) : nullptr;
    return value != nullptr ? value->getStringValue() : "<none>";
}

inline std::string timelineOf(QuorvelLib::AnimationPlayer* player) {
    if (player == nullptr || player->getAnimationManager() == nullptr) return "<none>";
    return player->getAnimationManager()->getRunningSequenceName();
}

// Rows on their way out stay in the container for a while, so they are skipped; the result is what
// the user is left with, in list order.
inline std::vector<int> idsOf(QuorvelLib::ZelkItemContainer* rows) {
    std::vector<int> out;
    if (rows == nullptr) return out;
    for (const auto& row : rows->getItemDatas())
        if (row->getState() != QuorvelLib::ITEM_STATE_DELETING &&
            row->getState() != QuorvelLib::ITEM_STATE_DELETED)
            out.push_back(row->getGUID());
    return out;
}

// Starts each test without a guild, with one known symbol and with answers for the guild requests.
// A test then either calls open(), or openInGuild() with the members it needs.
class MenuUnionTest : public campaigntest::CampaignFixture {
protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        // The client state is set before any screen exists, since the screen decides from it which
        // content to show.
        data->setIsInGuild(false);
        data->setMyGuild(ks::structGuildDetail());
        ferv::SymbolSystem symbols;
        ferv::Symbol symbol;
        symbol.__set_Name("lion");
        symbols.Symbols[100] = symbol;
        data->setSymbolSystem(symbols);
        // An empty list by default; a test that needs guilds calls answerList again before open().
        answerList({});
        world.answer<tr::quitGuild::Request, tr::quitGuild::Response>(
            805, [](const auto&, auto& reply, testserver::WorldState&) {
                reply.GuildBase.__set_CurMembers(4);
                reply.GuildBase.__set_MaxMembers(30);
                reply.GuildBase.__set_Fans(1234);
            });
        // The 9 members come from the reply alone, so a screen showing 9 has taken over the answer
        // and not kept its own count.
        world.answer<tr::confirmJoinGuild::Request, tr::confirmJoinGuild::Response>(
            806, [](const auto&, auto& reply, testserver::WorldState&) {
                reply.GuildBase.__set_Id(77);
                reply.GuildBase.__set_CurMembers(9);
            });
        world.answer<tr::promoteGuildManager::Request, tr::promoteGuildManager::Response>(
            807, [](const auto&, auto&, testserver::WorldState&) {});
    }
    void TearDown() override {
        CampaignFixture::TearDown();
        // Puts the guild and the symbols back to empty, so nothing of them reaches a later test.
        // The membership flag is cleared by SetUp.
        data->setMyGuild(ks::structGuildDetail());
        data->setSymbolSystem(ferv::SymbolSystem());
    }

    // The map is copied into the answer, which runs after the caller's own map may be gone.
    void answerList(std::map<int32_t, ks::structGuildBase> guilds) {
        world.answer<tr::getGuildList::Request, tr::getGuildList::Response>(
            801, [guilds](const auto&, auto& reply, testserver::WorldState&) {
                reply.__set_GuildsDic(guilds);
            });
    }
    MenuUnion* open() {
        MenuUnion* screen = startFresh(MenuUnion::create());
        frames.step();
        return screen;
    }
    // The flag and the guild must both be in place before open(). The rows are shown at once, so
    // cellControl can be used right after this.
    MenuUnion* openInGuild(const std::vector<Entry>& entries) {
        data->setIsInGuild(true);
        data->setMyGuild(guildOf(entries));
        return showRows(open());
    }
    // Cells are bound within the grid's show range, as when the user looks.
    MenuUnion* showRows(MenuUnion* screen) {
        // The content of another tab may have no member grid; then only the frames are run.
        if (auto* grid =
                screen->getTabContent()->getControlByName<QuorvelLib::ZelkGrid>("memberGrid"))
            grid->setShowRange(2000.f);
        frames.step(30);
        return screen;
    }
    // ASSERT_NE ends just this helper, not the test that called it, so a missing box is reported
    // and the test runs on. The same holds for tab().
    void type(MenuUnion* screen, const char* box, const std::string& text) {
        auto* edit = screen->getTabContent()->getControlByName<QuorvelLib::ZelkTextEditBox>(box);
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
    }
    void tab(MenuUnion* screen, const char* name) {
        engine::Node* box = screen->getControlByName(name);
        ASSERT_NE(box, nullptr);
        // The handler is called directly with the box as its sender, so the box itself is not
        // checked by this.
        screen->onTab(box);
    }
    // A control of the bound cell of the member row with that id.
    engine::Node* cellControl(MenuUnion* screen, int rowId, const char* control) {
        // Needs showRows() first: a row outside the show range has no cell and is passed over,
        // which gives null just as an unknown id does.
        QuorvelLib::ZelkItemContainer* rows = rowsOf(screen->getTabContent(), "memberGrid");
        if (rows == nullptr) return nullptr;
        for (const auto& row : rows->getItemDatas()) {
            if (row->getGUID() != rowId || row->getLinkItem() == nullptr) continue;
            return row->getLinkItem()->getControlByName(control);
        }
        return nullptr;
    }
    // Tells a missing message from an empty one, and also gives "<no box>" when another kind of
    // dialog is on top.
    std::string topMessage() {
        auto* box = dynamic_cast<ferv::MessageBox*>(top());
        return box != nullptr ? labelOf(box, "msg") : "<no box>";
    }
};

}  // namespace uniontest

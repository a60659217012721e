// Another guild's page, opened from a guild row or a leaderboard row with
// the guild id in the client state: the guild's emblem, figures and
// confirmed members, with the button that joins it or applies to it.
#pragma once

#include <string>

#include "core/base/MenuCommon.h"
#include "guild_types.h"

namespace ferv {

class MenuUnionMembers : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuUnionMembers)
    // The own guild page's layout, with this page's controls beside them.
    static constexpr const char* kLayoutFile = "res/uis/ccbMyUnionFlat.ccbi";
    static constexpr const char* kMemberRowFile = "res/uis/ctrls/CtrlUnionMemberFlat.ccbi";
    static constexpr int kJoinGuild = 804;
    static constexpr int kRowBoundEvent = 10242;
    // The join reply's result while the application waits for approval.
    static constexpr int kAppliedResult = 1;

    // ---- Own virtual operations, in slot order ------------------------------
    virtual void onDetail(engine::Ref* sender, unsigned event);
    virtual void onJoinUnion(engine::Ref* sender);
    virtual void onOpened(engine::Node* sender);

    bool onInit() override;
    void onUpdate(float) override {}
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    void setUnionSymbol();
    void initUnionHomePage();
    void initUnionMemberList();
    // The name of a guild role; empty for a plain member or an unknown role.
    static std::string getRoleNameInUion(int role);

    const kickvale::structs::structGuildDetail& getGuild() const { return guild_; }

protected:
    MenuUnionMembers() = default;

private:
    void solveGuildDetail(HttpResponce* record);
    void solveJoin(HttpResponce* record);
    void onMemberRowBound(engine::Ref* sender);

    kickvale::structs::structGuildDetail guild_;
};

}  // namespace ferv

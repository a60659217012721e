// One player of a club during a match, built from the player's card: its HP,
// its place in the club's formation, its skills as the skill catalogue
// defines them, and what the tactic chooser writes on it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Player_types.h"
#include "skillSystem_types.h"

namespace ferv {

class AClub;

class APlayer {
public:
    // Stat maps of the power precomputation: active skill id (-1 for none)
    // to the stat with that skill.
    using StatMap = std::map<int, float>;

    explicit APlayer(const kickvale::structs::Player& card);
    APlayer(const APlayer&) = delete;
    APlayer& operator=(const APlayer&) = delete;

    virtual kickvale::structs::Player& getPlayerData() { return PlayerData_; }
    virtual void setPlayerData(const kickvale::structs::Player& card) { PlayerData_ = card; }
    virtual float getHP() const { return HP_; }
    virtual void setHP(float hp) { HP_ = hp; }
    // The club that owns this player; a plain back pointer, the club keeps
    // its players alive.
    virtual AClub* getCurrentClub() const { return CurrentClub_; }
    virtual void setCurrentClub(AClub* club) { CurrentClub_ = club; }
    // Written by the tactic chooser.
    virtual float getFightValue() const { return FightValue_; }
    virtual void setFightValue(float value) { FightValue_ = value; }
    // The player's key in its club: the card id.
    virtual int getInstantId() const { return InstantId_; }
    virtual void setInstantId(int id) { InstantId_ = id; }
    // Marks the stand-in of an empty duel slot.
    virtual bool getIsNullPlayer() const { return IsNullPlayer_; }
    virtual void setIsNullPlayer(bool value) { IsNullPlayer_ = value; }
    virtual int getActiveSkillId() const { return ActiveSkillId_; }
    virtual void setActiveSkillId(int id) { ActiveSkillId_ = id; }
    virtual ~APlayer();

    // The HP the match starts with; HP takes it too.
    void setInitHp(float hp);
    float getInitHp() const { return initHp_; }
    // Back to the starting HP. Before any setInitHp there is none, and HP
    // keeps its value.
    void refresh();

    // The first position code, ascending, of the club's current formation
    // that holds this player; -1 when none does or there is no club.
    int getCurrentPosition() const;
    // "F", "AM", "M", "DM", "D" or "GK" by the position; "" off the pitch.
    std::string getPlayerLine() const;

    // Definitions come from the shared client state's skill catalogue and
    // stay valid until the catalogue is replaced. Skills the catalogue lacks
    // are skipped.
    //
    // The first lead skill; lead skills are defined among the passive
    // skills. Null without one.
    const kickvale::structs::PassiveSkillInfo* getLeadSkillInfo() const;
    // The first own active skill whose KeyString holds every comma-separated
    // key; null for none.
    const kickvale::structs::ActiveSkillInfo* getActiveSkillByKeys(const char* keys) const;
    // The first own active skill for which the Lua filter sets the global
    // "result" to true; when none does, one picked at random among the
    // catalogue's normal active skills that pass. Each skill tried becomes
    // the working active skill, and the last one tried stays it.
    const kickvale::structs::ActiveSkillInfo* getActiveSkillByFilter(const char* filter) const;
    // The precomputed stat ("Attack", "Defence", "Control", "Keep" or "HP")
    // with the active skill the filter picks, or with none; 0 until
    // preCalculatePower ran and for any other stat name.
    float getFixedProperty(const char* stat, const char* filter);
    // Fills the stat maps: the position-weighted stats of the player's place
    // with the passive and lead skills applied, under -1, and under each own
    // active skill with that skill's effect on top.
    void preCalculatePower();

private:
    StatMap* statMap(const std::string& stat);

    kickvale::structs::Player PlayerData_;
    float HP_ = 4.0f;
    float initHp_ = 0.f;
    bool hasInitHp_ = false;
    AClub* CurrentClub_ = nullptr;
    float FightValue_ = 0.f;
    int InstantId_ = 0;
    bool IsNullPlayer_ = false;
    int ActiveSkillId_ = -1;
    StatMap attack_;
    StatMap control_;
    StatMap defence_;
    StatMap keep_;
    StatMap hp_;
};

}  // namespace ferv

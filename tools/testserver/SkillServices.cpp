/*
 * Answers form steps, skill level-ups, skill resets and stimulant purchases on the world's cards
 * and user. The first three handlers share the State block with the setters and lock its mutex;
 * the purchase works from world values alone. Level-up and reset both reach a card's skills
 * through slotEntries, which turns a slot number into pointers to the entries to change. Each
 * handler tests its refusals before it changes anything.
 */
#include "tools/testserver/SkillServices.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "buyStimulant_types.h"
#include "formUp_types.h"
#include "skillReset_types.h"
#include "skillUp_types.h"

namespace testserver {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

namespace {

// A card at this form is refused a further step.
constexpr int8_t kBestForm = 2;

// The slot's entries of both lists of a card: the learnt one and the one
// the slot shows.
std::vector<ks::Skill*> slotEntries(ks::Player& card, int slot) {
    // The pointers lead into the card's own vectors, so writing through them changes the card.
    // They hold only until one of those vectors is resized or the card is erased.
    std::vector<ks::Skill*> out;
    auto add = [&out](std::vector<ks::Skill>& list, size_t index) {
        // A card may have fewer skills than slots; a missing entry is left out, so the result
        // holds zero, one or two pointers.
        if (index < list.size()) out.push_back(&list[index]);
    };
    switch (slot) {
        case 0:
            add(card.PassiveSkills, 0);
            add(card.MaxPassiveSkills, 0);
            break;
        case 1:
        case 2:
            // Slots 1 and 2 share the active lists, at index 0 and 1.
            add(card.ActiveSkills, static_cast<size_t>(slot - 1));
            add(card.MaxActiveSkills, static_cast<size_t>(slot - 1));
            break;
        case 3:
            add(card.LeadSkills, 0);
            add(card.MaxLeadSkills, 0);
            break;
        case 4:
            add(card.LegendSkills, 0);
            add(card.MaxLegendSkills, 0);
            break;
        default:
            break;
    }
    return out;
}

}  // namespace

struct SkillServices::State {
    mutable std::mutex mutex;
    int16_t resetSkill = 1;
    int32_t formStepCost = 1;
    // Sent as set: neither a level-up nor a reset changes it.
    std::map<int32_t, int8_t> playerStates;
};

SkillServices::SkillServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::formUp::Request, tr::formUp::Response>(
        12000, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            auto card = s.team.Players.find(request.TargetPlayerId);
            // The end test must come first, since the form is read through the iterator.
            if (card == s.team.Players.end() || card->second.Form >= kBestForm ||
                s.user.Stimulant < state->formStepCost) {
                response.__set_Result(kRefused);
                return;
            }
            card->second.__set_Form(static_cast<int8_t>(card->second.Form + 1));
            card->second.__set_FormCount(0);
            s.user.__set_Stimulant(s.user.Stimulant - state->formStepCost);
            // Copied into the reply after the form and its count have changed, so the client gets
            // the new values.
            response.__set_PlayerWithNewForm(card->second);
            response.__set_StimulantLeft(s.user.Stimulant);
        });
    world.answer<tr::skillUp::Request, tr::skillUp::Response>(
        12001, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            auto card = s.team.Players.find(request.TargetPlayerId);
            std::vector<ks::Skill*> entries;
            if (card != s.team.Players.end()) entries = slotEntries(card->second, request.SkillId);
            // A card the team lacks and a slot without entries both end up here, with one refusal
            // for the two cases.
            if (entries.empty()) {
                response.__set_Result(kRefused);
                return;
            }
            // Both entries rise by one, each from its own level. The sum is an int, so level 127
            // stays at 127 instead of wrapping to -128 in the int8_t.
            for (ks::Skill* skill : entries)
                skill->__set_Level(static_cast<int8_t>(std::min(skill->Level + 1, 127)));
            response.__set_PlayersState(state->playerStates);
        });
    world.answer<tr::skillReset::Request, tr::skillReset::Response>(
        12002, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            auto card = s.team.Players.find(request.TargetPlayerId);
            if (card == s.team.Players.end()) {
                response.__set_Result(kRefused);
                return;
            }
            const auto& locked = request.LockedSkillIdList;
            for (int slot = 0; slot < 5; ++slot) {
                // Locks are compared with slot numbers, not with skill ids: a list of 0 and 3
                // leaves slots 1, 2 and 4 to be redrawn.
                if (std::find(locked.begin(), locked.end(), slot) != locked.end()) continue;
                for (ks::Skill* skill : slotEntries(card->second, slot)) {
                    skill->__set_Id(state->resetSkill);
                    skill->__set_Level(0);
                }
            }
            response.__set_PlayerWithNewSkills(card->second);
            response.__set_PlayersState(state->playerStates);
        });
    // Captures no state, so it takes no lock; cost and pack size come from the world's global
    // values at the time of the call.
    world.answer<tr::buyStimulant::Request, tr::buyStimulant::Response>(
        97, [](const auto&, auto& response, WorldState& s) {
            const int32_t cost = s.globalVals.BuyStimulantCost;
            if (s.user.HardMoney < cost) {
                response.__set_Result(kRefused);
                return;
            }
            s.user.__set_HardMoney(s.user.HardMoney - cost);
            s.user.__set_Stimulant(s.user.Stimulant + s.globalVals.StimulantPackSize);
        });
}

void SkillServices::setResetSkill(int16_t id) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->resetSkill = id;
}

void SkillServices::setFormStepCost(int32_t cost) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->formStepCost = cost;
}

void SkillServices::setPlayerStates(const std::map<int32_t, int8_t>& states) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->playerStates = states;
}

}  // namespace testserver

/*
 * Answers the profile calls of a game world with values a test sets beforehand. The setters and
 * the handlers meet in one mutex-guarded state, so a value can change while the world is serving.
 * Choosing an avatar also changes that state and the world's user, and a name change writes to the
 * world alone.
 */
#include "tools/testserver/ProfileServices.h"

#include <mutex>

#include "getAvatarSystem_types.h"
#include "getGuildChampionNO1_types.h"
#include "getReputationNO1_types.h"
#include "randName_types.h"
#include "setAvatar_types.h"
#include "setName_types.h"

namespace testserver {

namespace tr = kickvale::transport;

namespace {

// The result of an avatar the user cannot have.
constexpr int8_t kRefused = 1;

}  // namespace

// Strings start empty and the catalogue starts without entries, so until a setter runs the name
// calls answer with empty text and each avatar id is refused.
struct ProfileServices::State {
    mutable std::mutex mutex;
    std::string ladderName;
    std::string ladderProfile;
    std::string guildName;
    std::string guildProfile;
    Avatars avatars;
    std::string randomName;
};

ProfileServices::ProfileServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<tr::getReputationNO1::Request, tr::getReputationNO1::Response>(
        312, [state](const auto&, auto& response, WorldState&) {
            // Name and profile are read under one lock, as they are written, so a reply cannot
            // pair an old name with a new profile.
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_Name(state->ladderName);
            response.__set_Profile(state->ladderProfile);
        });
    world.answer<tr::getGuildChampionNO1::Request, tr::getGuildChampionNO1::Response>(
        313, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_Name(state->guildName);
            response.__set_Profile(state->guildProfile);
        });
    world.answer<tr::getAvatarSystem::Request, tr::getAvatarSystem::Response>(
        1600, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_Avatars(state->avatars);
        });
    world.answer<tr::setAvatar::Request, tr::setAvatar::Response>(
        1601, [state](const auto& request, auto& response, WorldState& s) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // Refusals return before anything is written, so the diamonds, the ownership and the
            // current profile stay as they were.
            auto avatar = state->avatars.find(request.AvatarId);
            if (avatar == state->avatars.end()) {
                response.__set_Result(kRefused);
                return;
            }
            // A reference into the catalogue, not a copy: ownership set through it shows in the
            // next catalogue reply and in avatars().
            ferv::Avatar& chosen = avatar->second;
            // Only an avatar not yet owned costs anything. With 80 diamonds and a prize of 50, the
            // first choice leaves 30 and marks it owned; choosing it again skips this block and
            // leaves 30.
            if (!chosen.Owned) {
                if (s.user.HardMoney < chosen.Prize) {
                    response.__set_Result(kRefused);
                    return;
                }
                s.user.__set_HardMoney(s.user.HardMoney - chosen.Prize);
                chosen.__set_Owned(true);
            }
            // The user's profile holds the avatar's name, not its id.
            s.user.__set_Profile(chosen.Name);
        });
    world.answer<tr::setName::Request, tr::setName::Response>(
        1602, [](const auto& request, auto&, WorldState& s) {
            // User and team each carry the name, so both are written to keep them equal. The name
            // is taken as sent, even when empty, and the reply keeps its defaults.
            s.user.__set_Name(request.Name);
            s.team.__set_Name(request.Name);
        });
    world.answer<tr::randName::Request, tr::randName::Response>(
        1605, [state](const auto&, auto& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            // Nothing is drawn here: repeated calls give the same name until setRandomName changes
            // it.
            response.__set_Name(state->randomName);
        });
}

void ProfileServices::setLadderNo1(const std::string& name, const std::string& profile) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->ladderName = name;
    state_->ladderProfile = profile;
}

void ProfileServices::setGuildChampion(const std::string& name, const std::string& profile) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->guildName = name;
    state_->guildProfile = profile;
}

// Replaces the catalogue with its ownership flags, so purchases made through the handler are
// forgotten unless the new map carries them.
void ProfileServices::setAvatars(const Avatars& avatars) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->avatars = avatars;
}

// Returns a copy made under the lock; later purchases do not show in it.
ProfileServices::Avatars ProfileServices::avatars() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->avatars;
}

void ProfileServices::setRandomName(const std::string& name) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->randomName = name;
}

}  // namespace testserver

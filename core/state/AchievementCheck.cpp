#include "core/state/AchievementCheck.h"

#include <algorithm>
#include <memory>
#include <set>

#include "engine/Log.h"
#include "quorvel/script/ScriptEngine.h"
#include "quorvel/util/Variant.h"

namespace ferv {

namespace ks = kickvale::structs;

std::vector<int16_t> AchievementCheck::findReached(const ks::AchievementSystem& tree) {
    std::set<int16_t> reached;
    for (const auto& group : tree.AchievementGroups)
        for (const auto& achievement : group.second.Achievements)
            for (const auto& entry : achievement.second.StarAchievements) {
                const ks::StarAchievement& star = entry.second;
                if (star.IsUnlocked) continue;
                if (conditionHolds(star)) reached.insert(star.ID);
            }
    return std::vector<int16_t>(reached.begin(), reached.end());
}

bool AchievementCheck::conditionHolds(const ks::StarAchievement& star) {
    using QuorvelLib::ScriptValueMap;
    using QuorvelLib::Variant;
    // Globals live on from one run to the next, so "result" is set to false
    // first: a script that never sets it must not read an earlier answer.
    ScriptValueMap input{{"result", Variant::create(false)}};
    const std::shared_ptr<Variant> preset = Variant::create(false);
    ScriptValueMap output{{"result", preset}};
    QuorvelLib::ScriptEngine::sharedScriptEngine()->excute(star.ContitionScript.c_str(), &input,
                                                           &output);
    const std::shared_ptr<Variant>& result = output["result"];
    // Only a run without error replaces the output entry.
    if (result == preset) {
        engine::log(
            "achievement %d: its condition script failed, ran too long or ran out of memory; "
            "counted as not reached",
            static_cast<int>(star.ID));
        return false;
    }
    return result != nullptr && result->getBoolValue();
}

std::vector<std::string> AchievementCheck::unlockConfirmed(
    ks::AchievementSystem& tree, const std::vector<int16_t>& sent,
    const std::map<int16_t, bool>& verdicts) {
    std::set<int16_t> confirmed;
    for (const auto& verdict : verdicts) {
        if (verdict.second && std::find(sent.begin(), sent.end(), verdict.first) != sent.end())
            confirmed.insert(verdict.first);
    }
    // Looked up in the tree as it is now: the login flow may have built a
    // new one since the ids were sent.
    std::map<int16_t, std::string> unlocked;
    for (auto& group : tree.AchievementGroups)
        for (auto& achievement : group.second.Achievements)
            for (auto& entry : achievement.second.StarAchievements) {
                ks::StarAchievement& star = entry.second;
                if (star.IsUnlocked || confirmed.count(star.ID) == 0) continue;
                star.__set_IsUnlocked(true);
                unlocked.emplace(star.ID, star.Description);
            }
    std::vector<std::string> descriptions;
    descriptions.reserve(unlocked.size());
    for (auto& entry : unlocked) descriptions.push_back(std::move(entry.second));
    return descriptions;
}

}  // namespace ferv

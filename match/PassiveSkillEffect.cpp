/*
 * Picks a skill's value for a level and applies it to four stats, either through a script run by
 * the shared engine or through a comma-separated list of factors. calcPassiveSkillEffect checks
 * the pointers and the value list, then passes the same pointers on to runScript or applyFactors.
 * A script run writes all four stats or none, while a factor list takes effect piece by piece in
 * its written order.
 */
#include "match/PassiveSkillEffect.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "quorvel/script/ScriptEngine.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/Variant.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
using QuorvelLib::ScriptValueMap;
using QuorvelLib::Variant;

// Skills come from the static data: a broken one would otherwise log on
// every squad shown.
void logOnce(const char* fault, int16_t skillId) {
    // The key joins the fault text and the skill id, so one skill can still log several different
    // faults.
    static std::set<std::pair<std::string, int>> logged;
    if (logged.emplace(fault, skillId).second)
        engine::log("calcPassiveSkillEffect: skill %d: %s", skillId, fault);
}

void runScript(double* attack, double* defence, double* control, double* keep,
               const ks::PassiveSkillInfo& skill, float v) {
    // The blank after the number keeps it apart from whatever follows "$v" in the script: 12.5
    // goes in as "12.500000 ".
    const std::string source = QuorvelLib::replace(
        skill.EffectScript, "$v", QuorvelLib::string_format("%f ", static_cast<double>(v)));
    struct Stat {
        const char* name;
        double* value;
        std::shared_ptr<Variant> preset;
    } stats[] = {{"Attack", attack, nullptr},
                 {"Control", control, nullptr},
                 {"Defence", defence, nullptr},
                 {"Keep", keep, nullptr}};
    ScriptValueMap input;
    ScriptValueMap output;
    for (Stat& s : stats) {
        // Input and output share one preset object per stat, so an output entry that still points
        // to it after the run was not replaced.
        s.preset = Variant::create(static_cast<float>(*s.value));
        input[s.name] = s.preset;
        output[s.name] = s.preset;
    }
    QuorvelLib::ScriptEngine::sharedScriptEngine()->excute(source.c_str(), &input, &output);
    // The engine replaces every output after a run without error and none
    // after a failed one.
    for (const Stat& s : stats) {
        if (output[s.name] == s.preset) {
            logOnce("the effect script failed, stats left as they were", skill.ID);
            return;
        }
    }
    // Writing waits until all four outputs have passed the check, so a failed run cannot leave a
    // mix of old and new stats.
    for (const Stat& s : stats) *s.value = output[s.name]->getFloatValue();
}

void applyFactors(double* attack, double* defence, double* control, double* keep,
                  const ks::PassiveSkillInfo& skill, float v) {
    const std::string list = QuorvelLib::Trim(skill.EffectScript);
    std::shared_ptr<std::vector<std::string>> pieces = QuorvelLib::split(list.c_str(), ',');
    for (const std::string& raw : *pieces) {
        const std::string piece = QuorvelLib::Trim(raw);
        const std::string::size_type colon = piece.find(':');
        if (colon == std::string::npos) {
            // An empty piece, as after a trailing comma, is passed over without a log line.
            if (!piece.empty()) logOnce("a factor without ':' was skipped", skill.ID);
            continue;
        }
        const std::string key = QuorvelLib::Trim(piece.substr(0, colon));
        // strtof skips blanks after the colon, so "a: 1" reads as 1.
        const float factor = std::strtof(piece.c_str() + colon + 1, nullptr);
        double* stat = key == "a"   ? attack
                       : key == "c" ? control
                       : key == "d" ? defence
                       : key == "k" ? keep
                                    : nullptr;
        if (!stat) continue;
        // With v 20 and a stat of 50, "a:0.5" gives 50 + 0.5 x 20 = 60 when absolute and 50 x 0.5
        // x 120 / 100 = 30 otherwise. A key listed twice works on the already changed stat.
        if (skill.IsAbs)
            *stat = *stat + factor * v;
        else
            *stat = *stat * factor * (v + 100) / 100;
    }
}

}  // namespace

void calcPassiveSkillEffect(double* attack, double* defence, double* control, double* keep,
                            const ks::PassiveSkillInfo& skill, int level) {
    if (!attack || !defence || !control || !keep) return;
    const std::vector<double>& values = skill.EffectValus;
    if (values.empty()) {
        logOnce("no effect values, skipped", skill.ID);
        return;
    }
    if (level < 0) logOnce("a negative level takes the first value", skill.ID);
    // With three values, level 1 takes index 1 and level 7 takes index 2. The sign is tested
    // before the cast, since a negative level would turn into a huge index and end up at the last
    // value.
    const size_t index = level < 0 ? 0 : std::min(static_cast<size_t>(level), values.size() - 1);
    const float v = static_cast<float>(values[index]);
    if (skill.IsLua)
        runScript(attack, defence, control, keep, skill, v);
    else
        applyFactors(attack, defence, control, keep, skill, v);
}

}  // namespace ferv

/*
 * Turns a world's JSON text into a filled WorldFile, or into one error text naming the field at
 * fault. readWorldFile loads the bytes and hands them to parseWorld, which checks the nesting,
 * parses, and passes the sections to the readers or to build; these fill one local WorldFile and
 * throw on bad input. Sections are read by dependency, not by their order in the text: a recipe
 * draws players from both teams, and answers embed the encoded match, user and teams. The caller's
 * WorldFile is assigned only after the last section has passed, and the seed matters only to a
 * recipe.
 */
#include "tools/world/WorldFile.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "idl/records/Thriftserialize.h"
#include "tools/datawriter/DataWriter.h"
#include "tools/world/JsonDepth.h"
#include "tools/world/WorldFields.h"

namespace world {

namespace {

namespace ks = kickvale::structs;
using rapidjson::Value;
using fields::Bad;
using fields::build;
using fields::bytesOf;
using fields::flag;
using fields::jsonText;
using fields::number;
using fields::onlyKnown;
using fields::powerOf;
using fields::safeRelative;
using fields::text;

// Bounds a recipe's rounds and goals as well as the rounds of a given result. It also keeps the
// recipe's clock in range: 9 rounds of at most 900 end by 8100, which fits the int16_t of Time.
constexpr int kMaxRounds = 9;

// The players of a team's current line-up, keeper first; those of the
// whole squad when no formation holds any.
std::vector<int32_t> lineUp(const ks::Userteam& team) {
    std::vector<int32_t> ids;
    // An unknown CurrentFormationId is no error: it leaves ids empty, so the squad is used. Ids of
    // 0 or below and the entry at position 10 do not count as line-up.
    auto formation = team.Formations.find(team.CurrentFormationId);
    if (formation != team.Formations.end())
        for (const auto& [position, id] : formation->second.TeamPositions.position2players)
            if (id > 0 && position != 10) ids.push_back(id);
    // A team without Players gives an empty list, so expandRecipe tests for that before it picks.
    if (ids.empty())
        for (const auto& [id, card] : team.Players) ids.push_back(id);
    return ids;
}

// The rounds a recipe asks for: the seed picks who attacks with whom, the
// powers and the minutes; the goals fall on the attacks that win.
ks::GameResult expandRecipe(const Value& recipe, const std::string& path, const WorldFile& w,
                            uint32_t seed) {
    onlyKnown(recipe, path,
              {"rounds", "tactic", "goals0", "goals1", "firstAttackPower", "firstDefendPower",
               "penalties0", "penalties1"});
    // The bounds make the narrowing casts lossless. An empty recipe object means 6 rounds with
    // goals 1 to 0.
    const int rounds = static_cast<int>(number(recipe, "rounds", path, 0, kMaxRounds, 6));
    const std::string tactic = text(recipe, "tactic", path, "T1");
    const int goals0 = static_cast<int>(number(recipe, "goals0", path, 0, kMaxRounds, 1));
    const int goals1 = static_cast<int>(number(recipe, "goals1", path, 0, kMaxRounds, 0));
    if (goals0 + goals1 > rounds) throw Bad(path, "has more goals than rounds");
    const std::vector<int32_t> own = lineUp(w.team);
    const std::vector<int32_t> other = lineUp(w.opponent);
    // pick computes ids.size() - 1, which would wrap round for an empty list. A recipe of 0 rounds
    // picks nobody and so needs no players.
    if (rounds > 0 && (own.empty() || other.empty()))
        throw Bad(path, "needs players in both teams");

    // The draws follow a fixed order within a round: the toss when one is needed, attacker, attack
    // power, defender, defend power, time step. Adding or moving a draw changes later values for
    // the same seed. How a distribution uses the generator is left to the standard library, so
    // another library may give another match.
    std::mt19937 random(seed);
    auto pick = [&](const std::vector<int32_t>& ids) {
        return ids[std::uniform_int_distribution<size_t>(0, ids.size() - 1)(random)];
    };
    auto power = [&] { return std::uniform_int_distribution<int>(40, 160)(random) * 1.0; };
    ks::GameResult result;
    int left0 = goals0;
    int left1 = goals1;
    int minute = 0;
    for (int i = 0; i < rounds; ++i) {
        ks::RoundRecord round;
        round.__set_TacticsID(tactic);
        // Each side attacks in turn, so both sides' goals fit in.
        const int side = i % 2;
        int& left = side == 0 ? left0 : left1;
        const int attacksLeft = (rounds - i + (side == 0 ? 1 : 0)) / 2;
        // The toss is made only while a goal is left and not yet forced, because || stops at a
        // true left side. A change to goals0 or goals1 can therefore shift the draws of later
        // rounds too.
        const bool win = left > 0 && (left >= attacksLeft ||
                                      std::uniform_int_distribution<int>(0, 1)(random) == 1);
        if (win) --left;
        const std::vector<int32_t>& attackers = side == 0 ? own : other;
        const std::vector<int32_t>& defenders = side == 0 ? other : own;
        round.__set_AttackClub(static_cast<int16_t>(side));
        round.__set_DefendClub(static_cast<int16_t>(1 - side));
        round.__set_AttackPlayer0(pick(attackers));
        round.__set_AttackPower0(power());
        round.__set_AttackPlayer1(-1);
        round.__set_AttackPlayer2(-1);
        round.__set_DefendPlayer0(pick(defenders));
        round.__set_DefendPower0(power());
        round.__set_DefendPlayer1(-1);
        round.__set_DefendPlayer2(-1);
        round.__set_IsAttackWin(win);
        round.__set_HasShoot(true);
        minute += std::uniform_int_distribution<int>(300, 900)(random);
        round.__set_Time(static_cast<int16_t>(minute));
        result.RoundRecords.push_back(round);
    }
    // The powers are replaced after the loop, with the drawn ones as fallback, so setting
    // firstAttackPower leaves the other draws of the seed as they were. front() needs at least one
    // record, hence the test.
    if (!result.RoundRecords.empty()) {
        ks::RoundRecord& first = result.RoundRecords.front();
        first.__set_AttackPower0(powerOf(recipe, "firstAttackPower", path, first.AttackPower0));
        first.__set_DefendPower0(powerOf(recipe, "firstDefendPower", path, first.DefendPower0));
    }
    result.__set_Score0(static_cast<int16_t>(goals0));
    result.__set_Score1(static_cast<int16_t>(goals1));
    // A shoot-out after the match: its scores only, as the end screens show.
    result.__set_PenaltyScore0(static_cast<int16_t>(number(recipe, "penalties0", path, 0, 99, 0)));
    result.__set_PenaltyScore1(static_cast<int16_t>(number(recipe, "penalties1", path, 0, 99, 0)));
    // The full time never falls before the last round: a last round at 4200 gives 5400, one at
    // 6100 gives 6100.
    result.__set_GameFullTime(static_cast<int16_t>(std::max(minute, 5400)));
    return result;
}

// Refuses an empty list because parseWorld takes its fallback for defaultServer from the first
// entry of the map. The map holds one name per id, so a repeated id replaces the earlier name; an
// entry without an id counts as 1.
void readServers(const Value& list, const std::string& path, WorldFile& w) {
    if (!list.IsArray() || list.Empty()) throw Bad(path, "must be a list of servers");
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        onlyKnown(list[i], at, {"id", "name"});
        const auto id = static_cast<int16_t>(number(list[i], "id", at, 1, 32767, 1));
        w.servers[id] = text(list[i], "name", at, "Server " + std::to_string(id));
    }
}

void readFiles(const datawriter::DataWriter& writer, const Value& list, const std::string& path,
               WorldFile& w) {
    if (!list.IsArray()) throw Bad(path, "must be a list of files");
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        const Value& entry = list[i];
        onlyKnown(entry, at, {"path", "record", "value", "json"});
        ResourceFile file;
        file.path = text(entry, "path", at);
        if (!safeRelative(file.path)) throw Bad(at + ".path", "must be a relative path below res/");
        if (entry.HasMember("json")) {
            file.bytes = jsonText(entry["json"]);
        } else {
            const std::string record = text(entry, "record", at);
            if (record.empty() || !entry.HasMember("value"))
                throw Bad(at, "needs \"record\" and \"value\", or \"json\"");
            try {
                file.bytes = writer.encode(record, entry["value"]);
            } catch (const std::exception& error) {
                throw Bad(at + ".value", error.what());
            }
        }
        w.files.push_back(std::move(file));
    }
}

// Tests for "service" itself, since number would hand back the fallback 0 for an absent one,
// outside the range of 1 to 1 << 30 asked for here. "result" and "message" may be left out.
void readReplies(const Value& list, const std::string& path, WorldFile& w) {
    if (!list.IsArray()) throw Bad(path, "must be a list of replies");
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        onlyKnown(list[i], at, {"service", "result", "message"});
        if (!list[i].HasMember("service")) throw Bad(at + ".service", "is missing");
        ScriptedReply reply;
        reply.serviceId = static_cast<int32_t>(number(list[i], "service", at, 1, 1 << 30, 0));
        reply.result = static_cast<int8_t>(number(list[i], "result", at, -128, 127, 0));
        reply.message = text(list[i], "message", at);
        w.replies.push_back(reply);
    }
}

void readTaps(const Value& list, const std::string& path, WorldFile& w) {
    if (!list.IsArray()) throw Bad(path, "must be a list of taps");
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        onlyKnown(list[i], at,
                  {"screen", "callback", "index", "afterTimeline", "control", "text", "background",
                   "refused"});
        Tap tap;
        tap.screen = text(list[i], "screen", at);
        tap.callback = text(list[i], "callback", at);
        tap.control = text(list[i], "control", at);
        tap.text = text(list[i], "text", at);
        tap.background = flag(list[i], "background", at, false);
        // Counts the kinds of step named, so that none and more than one are both refused:
        // "callback" together with "control" gives 2. An empty text counts as absent.
        const int kinds = (tap.callback.empty() ? 0 : 1) + (tap.control.empty() ? 0 : 1) +
                          (tap.background ? 1 : 0);
        if (tap.screen.empty() || kinds != 1)
            throw Bad(at,
                      "needs \"screen\" and one of \"callback\", \"control\" or \"background\"");
        tap.index = static_cast<int>(number(list[i], "index", at, 0, 999, 0));
        tap.afterTimeline = flag(list[i], "afterTimeline", at, false);
        tap.refused = flag(list[i], "refused", at, false);
        if (tap.refused && tap.callback.empty())
            throw Bad(at + ".refused", "only a press is refused by the client");
        w.taps.push_back(tap);
    }
}

// A "with" entry whose path ends in a binary field, at any depth: the
// field is written into a copy of the value as the world record's
// encoding, the way the server packs a record it sends as a blob.
void putBlob(rapidjson::Document& value, const std::vector<std::string>& names,
             const std::string& bytes, const std::string& where) {
    // Walks down from the root and creates what is missing. For "Log.Playback" in an empty value
    // it adds an object Log and then the string Playback inside it; a second blob under Log finds
    // the object the first one made.
    Value* at = &value;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!at->IsObject()) throw Bad(where, "passes a value that is no object");
        const bool last = i + 1 == names.size();
        auto member = at->FindMember(names[i].c_str());
        // Without this test the existing field would stay and the blob would be dropped without a
        // word.
        if (last && member != at->MemberEnd()) throw Bad(where, "is also in \"value\"");
        if (member == at->MemberEnd()) {
            Value name(names[i].c_str(), value.GetAllocator());
            Value fresh;
            // The length is passed because encoded bytes may hold zeros, and the allocator makes
            // SetString copy them into the document.
            if (last)
                fresh.SetString(bytes.data(), static_cast<rapidjson::SizeType>(bytes.size()),
                                value.GetAllocator());
            else
                fresh.SetObject();
            // AddMember takes over name and fresh, leaving both null, and may move the object's
            // members in memory. The member is therefore looked up again rather than reached
            // through the old iterator.
            at->AddMember(name, fresh, value.GetAllocator());
            member = at->FindMember(names[i].c_str());
        }
        at = &member->value;
    }
}

std::vector<std::string> pathOf(const std::string& dotted) {
    std::vector<std::string> names;
    std::stringstream parts(dotted);
    std::string name;
    while (std::getline(parts, name, '.')) names.push_back(name);
    return names;
}

// One reply of an answer: the value encoded, the "with" parts put in.
std::string answerBytes(const datawriter::DataWriter& writer, const std::string& record,
                        const Value& value, const Value* with,
                        const std::map<std::string, std::pair<const char*, std::string>>& parts,
                        const std::string& at, const std::string& valueAt) {
    const datawriter::StructSchema* schema = datawriter::DataSchema::builtIn().find(record);
    rapidjson::Document filled;
    // A deep copy, because putBlob adds members while the caller's value is const and must stay as
    // it was read.
    filled.CopyFrom(value, filled.GetAllocator());
    // Struct fields of the record itself, put in place of its end.
    std::vector<std::pair<const datawriter::FieldSchema*, const std::string*>> structs;
    if (with != nullptr) {
        for (auto it = with->MemberBegin(); it != with->MemberEnd(); ++it) {
            const std::string name = it->name.GetString();
            const std::string where = at + ".with." + name;
            auto part = it->value.IsString() ? parts.find(it->value.GetString()) : parts.end();
            if (part == parts.end())
                throw Bad(where, "must be \"match\", \"user\", \"team\" or \"opponent\"");
            const std::vector<std::string> names = pathOf(name);
            const datawriter::StructSchema* in = schema;
            const datawriter::FieldSchema* field = nullptr;
            // Follows the names through the schema, not through the value, so a field absent from
            // "value" is still found. For "Log.Playback", Log must be a struct field of the record
            // and Playback a field of that struct; field ends up as the last one named.
            for (size_t i = 0; i < names.size(); ++i) {
                field = in != nullptr ? in->field(names[i]) : nullptr;
                if (field == nullptr) throw Bad(where, "no field of " + record);
                if (i + 1 < names.size()) {
                    if (field->type.typeId != "struct") throw Bad(where, "passes no struct field");
                    in = datawriter::DataSchema::builtIn().find(field->type.structName);
                }
            }
            // A blob goes in before encoding, as an ordinary value, while a struct is only noted
            // here and appended to the encoded bytes further down.
            if (field->type.typeId == "binary") {
                putBlob(filled, names, part->second.second, where);
                continue;
            }
            // Appending to the encoded bytes reaches the outermost struct alone, so a struct field
            // deeper down cannot be filled that way.
            if (names.size() != 1)
                throw Bad(where, "a record goes into a field of the reply itself or a blob");
            if (field->type.structName != part->second.first)
                throw Bad(where, "is no " + std::string(part->second.first) + " field");
            // The field would otherwise be encoded twice, once from the value and once appended.
            if (value.IsObject() && value.HasMember(name.c_str()))
                throw Bad(where, "is also in \"value\"");
            structs.emplace_back(field, &part->second.second);
        }
    }
    std::string bytes;
    try {
        bytes = writer.encode(record, filled);
    } catch (const std::exception& error) {
        throw Bad(valueAt, error.what());
    }
    if (structs.empty()) return bytes;
    // In place of the record's end: each field's header and value, then the
    // end again.
    bytes.pop_back();
    // Thrift's binary form names each field by its id, so the appended ones may follow fields with
    // higher ids.
    for (const auto& [field, encoded] : structs) {
        // Type 12 is a struct in Thrift's binary protocol, and the field id follows with its high
        // byte first: id 300 gives the bytes 1 and 44. The encoded record brings its own end byte,
        // which closes the inner struct only.
        bytes.push_back(static_cast<char>(12));
        bytes.push_back(static_cast<char>((field->id >> 8) & 0xff));
        bytes.push_back(static_cast<char>(field->id & 0xff));
        bytes += *encoded;
    }
    bytes.push_back(static_cast<char>(0));
    return bytes;
}

// Announcements by field name, each with its page pack as entries of text
// (a layout is JSON text): {"value": {...}, "pack": [{"path", "text"}]}.
void readAnnouncements(const datawriter::DataWriter& writer, const Value& list,
                       const std::string& path, WorldFile& w) {
    if (!list.IsArray()) throw Bad(path, "must be a list of announcements");
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        onlyKnown(list[i], at, {"value", "pack"});
        if (!list[i].HasMember("value")) throw Bad(at + ".value", "is missing");
        WorldAnnouncement a;
        build(writer, "announcement.Announcement", list[i]["value"], at + ".value", a.record);
        if (list[i].HasMember("pack")) {
            // The record is built first so that this test can see its PackageData. The entries are
            // kept beside the record and are not packed into it here.
            if (!a.record.PackageData.empty())
                throw Bad(at + ".value.PackageData", "comes from \"pack\"");
            const Value& pack = list[i]["pack"];
            if (!pack.IsArray() || pack.Empty()) throw Bad(at + ".pack", "must be a list of files");
            for (rapidjson::SizeType f = 0; f < pack.Size(); ++f) {
                const std::string fileAt = at + ".pack[" + std::to_string(f) + "]";
                onlyKnown(pack[f], fileAt, {"path", "text"});
                const std::string name = text(pack[f], "path", fileAt);
                if (name.empty()) throw Bad(fileAt + ".path", "is missing");
                // A missing "text" gives an empty entry, whereas a missing path is refused.
                // Entries keep the order of the list.
                a.pack.emplace_back(name, text(pack[f], "text", fileAt));
            }
        }
        w.announcements.push_back(std::move(a));
    }
}

// Standing replies, each a record by field name; "with" fills fields from
// the world itself: {"MatchResult": "match", "opTeam": "opponent"}
// ("match", "user", "team" or "opponent"), a struct field of the reply or a
// binary field at any depth ("Log.Playback"). "values" in place of "value"
// answers the calls in turn, the last one kept for every later call.
void readAnswers(const datawriter::DataWriter& writer, const Value& list, const std::string& path,
                 WorldFile& w) {
    if (!list.IsArray()) throw Bad(path, "must be a list of answers");
    // The four records are encoded once, as they stand now, so later changes to w would not reach
    // the answers. answerBytes compares the struct name beside each with that of the field to
    // fill; "team" and "opponent" share one, so either fits a Userteam field.
    const std::map<std::string, std::pair<const char*, std::string>> parts = {
        {"match", {"GameResult.GameResult", bytesOf(w.match)}},
        {"user", {"userbase.Userbase", bytesOf(w.user)}},
        {"team", {"userteam.Userteam", bytesOf(w.team)}},
        {"opponent", {"userteam.Userteam", bytesOf(w.opponent)}},
    };
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        const Value& entry = list[i];
        onlyKnown(entry, at, {"service", "record", "value", "values", "with"});
        if (!entry.HasMember("service")) throw Bad(at + ".service", "is missing");
        StandingAnswer answer;
        answer.serviceId = static_cast<int32_t>(number(entry, "service", at, 1, 1 << 30, 0));
        const std::string record = text(entry, "record", at);
        if (record.empty()) throw Bad(at + ".record", "is missing");
        if (datawriter::DataSchema::builtIn().find(record) == nullptr)
            throw Bad(at + ".record", "no record \"" + record + "\"");
        const Value* with = nullptr;
        if (entry.HasMember("with")) {
            with = &entry["with"];
            if (!with->IsObject()) throw Bad(at + ".with", "must be an object");
        }
        // The same "with" is applied to each turn, so a field it fills must be absent from each of
        // the values.
        if (entry.HasMember("values")) {
            if (entry.HasMember("value")) throw Bad(at + ".values", "is also \"value\"");
            const Value& values = entry["values"];
            if (!values.IsArray() || values.Empty())
                throw Bad(at + ".values", "must be a list of records");
            for (rapidjson::SizeType v = 0; v < values.Size(); ++v)
                answer.turns.push_back(answerBytes(writer, record, values[v], with, parts, at,
                                                   at + ".values[" + std::to_string(v) + "]"));
        } else {
            // Without "value" an empty object is encoded, so an answer may consist of its "with"
            // parts alone. The fallback is a named const object so that the reference below can
            // bind to either one; RapidJSON's Value cannot be copied by construction.
            const Value empty(rapidjson::kObjectType);
            const Value& value = entry.HasMember("value") ? entry["value"] : empty;
            answer.turns.push_back(
                answerBytes(writer, record, value, with, parts, at, at + ".value"));
        }
        w.answers.push_back(std::move(answer));
    }
}

// The presence of "chat" is what enables the server: an empty object gives an enabled chat that
// echoes and holds no messages.
void readChat(const datawriter::DataWriter& writer, const Value& chat, const std::string& path,
              WorldFile& w) {
    onlyKnown(chat, path, {"held", "echo"});
    w.chat.enabled = true;
    w.chat.echo = flag(chat, "echo", path, true);
    if (!chat.HasMember("held")) return;
    const Value& held = chat["held"];
    if (!held.IsArray()) throw Bad(path + ".held", "must be a list of messages");
    for (rapidjson::SizeType i = 0; i < held.Size(); ++i) {
        kickvale::structs::AMessage message;
        build(writer, "chatMessage.AMessage", held[i], path + ".held[" + std::to_string(i) + "]",
              message);
        w.chat.held.push_back(message);
    }
}

// Replaces both defaults of Goal, not just the fields given: {"screen": "MenuMain"} leaves after
// empty rather than ScnAmazingBattle. Without a "goal" section the defaults stand.
void readGoal(const Value& goal, const std::string& path, WorldFile& w) {
    onlyKnown(goal, path, {"screen", "after"});
    w.goal.screen = text(goal, "screen", path);
    if (w.goal.screen.empty()) throw Bad(path + ".screen", "is missing");
    w.goal.after = text(goal, "after", path);
}

}  // namespace

// Fills a local WorldFile and moves it out as the last step, so out keeps its former content on
// each failure. error is written on failure only.
bool parseWorld(const std::string& source, uint32_t seed, WorldFile& out, std::string& error) {
    std::string deep;
    if (!withinJsonDepth(source, "world", deep)) {
        error = deep + ": nests deeper than " + std::to_string(kMaxJsonDepth) + " lists or objects";
        return false;
    }
    rapidjson::Document doc;
    // The iterative flag makes the parser keep its own stack instead of recursing. The copy in
    // answerBytes and the writer in jsonText still descend level by level, so the depth check
    // above is needed all the same.
    doc.Parse<rapidjson::kParseIterativeFlag>(source.c_str(), source.size());
    if (doc.HasParseError()) {
        error = "world: not JSON (" +
                std::string(rapidjson::GetParseError_En(doc.GetParseError())) + " at byte " +
                std::to_string(doc.GetErrorOffset()) + ")";
        return false;
    }
    WorldFile w;
    try {
        const std::string root = "world";
        // A new section has to be named here as well as read below, or a world that uses it is
        // refused.
        onlyKnown(doc, root,
                  {"udid", "tutorialFlags", "accounts", "servers", "defaultServer", "user", "team",
                   "opponent", "globalVals", "match", "files", "replies", "answers", "taps", "goal",
                   "chat", "hotFix", "announcements"});
        const datawriter::DataWriter writer;
        w.udid = text(doc, "udid", root, "world-udid");
        w.tutorialFlags = text(doc, "tutorialFlags", root);
        if (!doc.HasMember("accounts")) throw Bad(root + ".accounts", "is missing");
        build(writer, "getAccountUserList.AccountSystem", doc["accounts"], root + ".accounts",
              w.accounts);
        if (!doc.HasMember("servers")) throw Bad(root + ".servers", "is missing");
        readServers(doc["servers"], root + ".servers", w);
        // The fallback is evaluated even when "defaultServer" is given, so servers must be filled
        // by now. The map is sorted and its first key is the lowest id: servers 7 and 3 give 3.
        w.defaultServerId = static_cast<int16_t>(
            number(doc, "defaultServer", root, 1, 32767, w.servers.begin()->first));
        if (doc.HasMember("user"))
            build(writer, "userbase.Userbase", doc["user"], root + ".user", w.user);
        if (doc.HasMember("team"))
            build(writer, "userteam.Userteam", doc["team"], root + ".team", w.team);
        if (doc.HasMember("opponent"))
            build(writer, "userteam.Userteam", doc["opponent"], root + ".opponent", w.opponent);
        if (doc.HasMember("globalVals"))
            build(writer, "globalVals.structGlobalVals", doc["globalVals"], root + ".globalVals",
                  w.globalVals);
        if (doc.HasMember("files")) readFiles(writer, doc["files"], root + ".files", w);
        if (doc.HasMember("replies")) readReplies(doc["replies"], root + ".replies", w);
        if (doc.HasMember("taps")) readTaps(doc["taps"], root + ".taps", w);
        if (doc.HasMember("hotFix")) {
            const std::string at = root + ".hotFix";
            onlyKnown(doc["hotFix"], at, {"script"});
            w.hasHotFix = true;
            w.hotFixScript = text(doc["hotFix"], "script", at);
        }
        if (doc.HasMember("match")) {
            const Value& match = doc["match"];
            const std::string at = root + ".match";
            onlyKnown(match, at, {"result", "recipe"});
            // Equal means both or neither, and either case is refused.
            if (match.HasMember("result") == match.HasMember("recipe"))
                throw Bad(at, "needs either \"result\" or \"recipe\"");
            if (match.HasMember("result")) {
                build(writer, "GameResult.GameResult", match["result"], at + ".result", w.match);
                if (w.match.RoundRecords.size() > static_cast<size_t>(kMaxRounds))
                    throw Bad(
                        at + ".result.RoundRecords",
                        "the first match has at most " + std::to_string(kMaxRounds) + " rounds");
            } else {
                // Needs both teams built already, since the players are picked from them.
                w.match = expandRecipe(match["recipe"], at + ".recipe", w, seed);
            }
        }
        // After the match and the teams, which an answer may carry.
        if (doc.HasMember("answers")) readAnswers(writer, doc["answers"], root + ".answers", w);
        if (doc.HasMember("goal")) readGoal(doc["goal"], root + ".goal", w);
        if (doc.HasMember("announcements"))
            readAnnouncements(writer, doc["announcements"], root + ".announcements", w);
        if (doc.HasMember("chat")) readChat(writer, doc["chat"], root + ".chat", w);
        // These three are added for every world, after its own files. A world without teams or a
        // match gets default records here rather than missing files.
        w.files.push_back({kTeam0File, bytesOf(w.team)});
        w.files.push_back({kTeam1File, bytesOf(w.opponent)});
        w.files.push_back({kResultFile, bytesOf(w.match)});
    } catch (const std::exception& bad) {
        error = bad.what();
        return false;
    }
    out = std::move(w);
    return true;
}

bool readWorldFile(const std::string& path, uint32_t seed, WorldFile& out, std::string& error) {
    // Binary mode keeps line ends as they are, so the byte offset in a parse error fits the file
    // on disk.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "world: cannot read " + path;
        return false;
    }
    std::stringstream text;
    // An empty file leaves the stream empty, and parseWorld then reports the empty text as not
    // JSON.
    text << in.rdbuf();
    return parseWorld(text.str(), seed, out, error);
}

}  // namespace world

// Seeds of the records and text-table targets: every record type of the
// records target encoded by the codec, default and filled.
#include <cstdint>
#include <memory>
#include <string>

#include "GameResult_types.h"
#include "Player_types.h"
#include "TextSystem_types.h"
#include "chatMessage_types.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/RecordCodecs.h"
#include "fuzz/seeds/Seeds.h"
#include "globalVals_types.h"
#include "idl/records/Thriftserialize.h"
#include "userteam_types.h"

namespace seeds {

namespace {

namespace ks = kickvale::structs;

// The first four bytes of a record input, the hash of the type's name with the high byte first:
// 0x12345678 becomes 12 34 56 78. The hash is taken from the spelling of the name, so the text
// passed here matters to the last character.
std::string selector(const std::string& typeName) {
    const uint32_t hash = fuzz::nameHash(typeName);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(hash >> (24 - 8 * i));
    return bytes;
}

// The type name also goes into the file name, where Corpus::add turns each colon into an
// underscore: "filled-kickvale__structs__GameResult".
template <class T>
void addFilled(Corpus& corpus, const std::string& typeName, const T& record) {
    corpus.add("filled-" + typeName, selector(typeName) + Thriftserialize::serializeBinary(record));
}

// Three rounds with differing values: the powers are 0, 1.5 and 3, and the attack wins the first
// and the last. Fields not set here keep their defaults.
ks::GameResult gameResult() {
    ks::GameResult result;
    for (int i = 0; i < 3; ++i) {
        ks::RoundRecord round;
        round.TacticsID = "T" + std::to_string(i);
        round.TacticsName = "press";
        round.AttackPlayer0 = 100 + i;
        round.AttackPower0 = 1.5 * i;
        round.IsAttackWin = i % 2 == 0;
        result.RoundRecords.push_back(round);
        result.InitialHps[i] = 10.0 * i;
    }
    ks::PenaltyRecord penalty;
    penalty.PlayerId = 7;
    penalty.Scored = true;
    result.PenaltyRecords0.push_back(penalty);
    result.Score0 = 2;
    return result;
}

// Covers the container shapes side by side: lists of numbers, of strings and of records, and maps
// keyed by string and by number.
ks::structGlobalVals globalVals() {
    ks::structGlobalVals values;
    values.BuyEnergyHardCost = {10, 20, 30};
    values.BuySlotCost["slot"] = {1, 2};
    values.TipsList = {"tip one", "tip two"};
    values.BagIncreaseDef = {5, 10};
    ks::structGachaItem gacha;
    gacha.GachaId = 1;
    gacha.Brief = "gacha";
    values.GachaDef.push_back(gacha);
    values.JokerRate[1] = 2;
    values.ReputationRule = "rule";
    values.LockPiecesCost[3] = 40;
    return values;
}

// Nests records several levels deep: a team holds players that hold skills, and a formation that
// holds a map of positions.
ks::Userteam userteam() {
    ks::Userteam team;
    for (int i = 0; i < 3; ++i) {
        ks::Player player;
        player.UniqueID = i;
        player.Name = "player " + std::to_string(i);
        ks::Skill skill;
        skill.Id = static_cast<int16_t>(i);
        player.PassiveSkills.push_back(skill);
        team.Players[i] = player;
    }
    ks::TeamFormation formation;
    formation.TeamPositions.position2players[1] = 11;
    team.Formations[0] = formation;
    return team;
}

ks::MessagesPack messages() {
    ks::MessagesPack pack;
    ks::AMessage message;
    message.Message = "hello";
    message.MessageId = 9;
    // The same message stands twice in one list, so an equal MessageId occurs more than once.
    pack.GlobalMessages = {message, message};
    pack.FriendMessages = {message};
    return pack;
}

// Builds the table both for the records target and for the text-table target. The language numbers
// 0, 1 and 2 follow the order of the columns in rows, so a new language needs a number and a
// column in the same place.
QuorvelLib::Texts texts() {
    QuorvelLib::Texts table;
    table.m_lang2Id = {{"EN", 0}, {"CN", 1}, {"TW", 2}};
    const char* const rows[][3] = {
        {"Points: %d", "分数 %d", "分數 %d"}, {"%s joined|the guild", "%s 加入", "%s 加入"},
        {"%.1f%%", "%.1f%%", "%.1f%%"},       {"plain", "", ""},
        {"%d of %d", "%d/%d", "%d/%d"},
    };
    // Ids run from 1 to 5 with the names TEXT_1 to TEXT_5. Id 0 stays unused, and the text-table
    // target asks for it, and for -1, on purpose.
    int id = 1;
    for (const auto& row : rows) {
        QuorvelLib::AString entry;
        for (const char* column : row) entry.m_langString.push_back(column);
        table.m_id2String[id] = entry;
        table.m_name2Id["TEXT_" + std::to_string(id)] = id;
        ++id;
    }
    return table;
}

}  // namespace

// Each codec gives one seed from a freshly made record, so a type added to the list is covered
// without a change here. The filled seeds are picked by hand.
void writeRecordSeeds(Corpus& corpus) {
    for (const MessageCodec& codec : fuzz::recordCodecs()) {
        corpus.add("default-" + codec.typeName, selector(codec.typeName) + codec.make()->encode());
    }
    addFilled(corpus, "kickvale::structs::GameResult", gameResult());
    addFilled(corpus, "kickvale::structs::structGlobalVals", globalVals());
    addFilled(corpus, "kickvale::structs::Userteam", userteam());
    addFilled(corpus, "kickvale::structs::MessagesPack", messages());
    addFilled(corpus, "QuorvelLib::Texts", texts());
}

void writeTextTableSeeds(Corpus& corpus) {
    // No selector in front: the text-table target writes its input to a file and loads that as the
    // table itself.
    corpus.add("texts", Thriftserialize::serializeBinary(texts()));
    corpus.add("empty-table", Thriftserialize::serializeBinary(QuorvelLib::Texts()));
    QuorvelLib::Texts shortRows = texts();
    // Number 7 lies past the three columns of every row, so looking up texts in this language asks
    // for a column the rows don't have.
    shortRows.m_lang2Id["FR"] = 7;
    corpus.add("short-rows", Thriftserialize::serializeBinary(shortRows));
    // Besides plain conversions these hold ones that write back, take a width from the arguments
    // or pick an argument by position. The target uses each text as a format with an integer, a
    // string and a floating-point argument.
    corpus.dictionary({"%d", "%s", "%f", "%.1f", "%%", "%n", "%*d", "%1$s", "|", "EN", "CN"});
}

}  // namespace seeds

/*
 * Builds the list of record codecs once and maps a four-byte selector to one of them. The list
 * starts with eight shared records and takes in the replies of the call manifest, skipping type
 * names already listed. A selector is looked up among the hashes of those names first and
 * otherwise becomes a position in the list.
 */
#include "fuzz/RecordCodecs.h"

#include <map>
#include <set>

#include "GameResult_types.h"
#include "Player_types.h"
#include "TeamFormation_types.h"
#include "TextSystem_types.h"
#include "chatMessage_types.h"
#include "config_types.h"
#include "fuzz/FuzzSupport.h"
#include "globalVals_types.h"
#include "idl/calls/CallManifest.h"
#include "userteam_types.h"

namespace fuzz {

namespace {

std::vector<MessageCodec> collect() {
    namespace ks = kickvale::structs;
    std::vector<MessageCodec> codecs = {
        MessageCodec::of<ks::GameResult>("GameResult", "kickvale::structs::GameResult"),
        MessageCodec::of<ks::structGlobalVals>("globalVals", "kickvale::structs::structGlobalVals"),
        MessageCodec::of<ks::Player>("Player", "kickvale::structs::Player"),
        MessageCodec::of<ks::Userteam>("userteam", "kickvale::structs::Userteam"),
        MessageCodec::of<ks::TeamFormation>("TeamFormation", "kickvale::structs::TeamFormation"),
        MessageCodec::of<ks::MessagesPack>("chatMessage", "kickvale::structs::MessagesPack"),
        MessageCodec::of<ks::config>("config", "kickvale::structs::config"),
        MessageCodec::of<QuorvelLib::Texts>("TextSystem", "QuorvelLib::Texts"),
    };
    std::set<std::string> seen;
    for (const MessageCodec& c : codecs) seen.insert(c.typeName);
    const CallManifest& manifest = CallManifest::shared();
    auto add = [&](const MessageCodec& c) {
        // An absent codec is turned away before its name enters the set; insert then reports false
        // for a type already listed, as when two calls share a reply.
        if (c.present() && seen.insert(c.typeName).second) codecs.push_back(c);
    };
    for (const CallEntry& entry : manifest.entries()) add(entry.response);
    for (const CallUnit& unit : manifest.unitsWithoutService()) add(unit.response);
    return codecs;
}

}  // namespace

const std::vector<MessageCodec>& recordCodecs() {
    static const std::vector<MessageCodec> codecs = collect();
    return codecs;
}

const MessageCodec& selectRecordCodec(uint32_t selector) {
    static const std::map<uint32_t, size_t> byHash = [] {
        std::map<uint32_t, size_t> index;
        const std::vector<MessageCodec>& codecs = recordCodecs();
        // emplace keeps the first codec when two names share a hash.
        for (size_t i = 0; i < codecs.size(); ++i) index.emplace(nameHash(codecs[i].typeName), i);
        return index;
    }();
    const std::vector<MessageCodec>& codecs = recordCodecs();
    auto it = byHash.find(selector);
    // With 8 codecs, a selector of 13 that matches no hash picks 13 % 8 = 5. This fallback shifts
    // when the list grows. The fixed entries keep the list from being empty, so the modulo never
    // divides by zero.
    return codecs[it != byHash.end() ? it->second : selector % codecs.size()];
}

}  // namespace fuzz

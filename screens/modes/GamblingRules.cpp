/*
 * Turns raw numbers, ids and replies into what the betting screens show or act on, through static
 * methods that keep nothing between calls. Match rows are filled late: placeRow stores a day and
 * an index in the row's two sort values, matchOfRow turns them back into a match, and rowToFill
 * hands the row out while its text is absent. Countdowns and day labels read the same clock,
 * serverTime.
 */
#include "screens/modes/GamblingRules.h"

#include <cmath>
#include <cstdint>
#include <exception>

#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/PictureNames.h"
#include "core/state/Saturate.h"
#include "core/state/Server.h"
#include "engine/Log.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/TextManager.h"
#include "quorvel/util/TimeUtils.h"

namespace ferv {

namespace ks = kickvale::structs;

int GamblingRules::winnings(int stake, double odds) {
    if (!std::isfinite(odds) || odds < 0.0) return 0;
    // A stake of 15 at odds 1.5 is 22.5 and gives 23.
    return saturateCast<int32_t>(std::round(static_cast<double>(stake) * odds));
}

int GamblingRules::price(int amount, double rate) {
    // Zero is refused here, unlike in winnings, because the rate is a divisor. An amount of 25 at
    // rate 10 is 2.5 and shows 2.
    if (!std::isfinite(rate) || rate <= 0.0) {
        engine::log("betting money: the diamond rate %f is unusable, the price shows the amount",
                    rate);
        return amount;
    }
    return saturateCast<int32_t>(static_cast<double>(amount) / rate);
}

int GamblingRules::stateText(int status) {
    switch (status) {
        case 2:
            return kStatePlayingText;
        case 4:
            return kStateFinishedText;
        // A status other than 2 or 4, unknown ones included, reads as waiting.
        default:
            return kStateWaitingText;
    }
}

double GamblingRules::serverTime() {
    if (NotificationScene* overlay = NotificationScene::current()) return overlay->getServerTime();
    return GlobalData::sharedGlobalData()->getCurServerTime();
}

int GamblingRules::secondsUntil(int stamp) {
    // Subtracting as doubles keeps a distant stamp from overflowing int. A stamp already past
    // gives a negative count.
    return saturateCast<int32_t>(static_cast<double>(stamp) - serverTime());
}

std::string GamblingRules::dayLabel(int day) {
    if (day == 0) return text(kTodayText);
    // The sum is made in 64 bits and clamped afterwards; day -1 takes 86400 seconds off the clock.
    const int64_t stamp =
        static_cast<int64_t>(std::floor(serverTime())) + static_cast<int64_t>(day) * kSecondsPerDay;
    return QuorvelLib::timeStamp2Date(clampTo<int32_t>(stamp));
}

void GamblingRules::appendIcon(QuorvelLib::ZelkItemData& row, const std::string& control,
                               const std::string& name) {
    const PictureSources sources =
        PictureNames::sources("", QuorvelLib::FileManager::getPathInCache(kIconCacheFolder),
                              Server::sharedServer()->getHostIp() + kIconUrlFolder, name);
    row.append((control + ".LocalFilePath").c_str(), sources.localFile.c_str());
    row.append((control + ".Url").c_str(), sources.url.c_str());
}

std::string GamblingRules::text(int id) { return ui::textOf(id); }

void GamblingRules::placeRow(QuorvelLib::ZelkItemData& row, int day, size_t index) {
    row.setSortValue(day);
    row.setSecondSortValue(static_cast<int>(index));
}

const ks::GamblingMatch* GamblingRules::matchOfRow(const QuorvelLib::ZelkItemData& row) {
    const GlobalData::GamblingMatchMap& days =
        GlobalData::sharedGlobalData()->getGambingMatchList();
    const int day = row.getSortValue();
    // The range is tested before the cast to the map's key type: day 259 would otherwise wrap to 3
    // and find another day's list.
    if (day < INT8_MIN || day > INT8_MAX) return nullptr;
    auto found = days.find(static_cast<int8_t>(day));
    const int index = row.getSecondSortValue();
    if (found == days.end() || index < 0 || static_cast<size_t>(index) >= found->second.size())
        return nullptr;
    const ks::GamblingMatch& match = found->second[static_cast<size_t>(index)];
    // The lists may have been replaced since the row was placed, so the same position can hold a
    // different match; the id settles it.
    return match.Id == row.getGUID() ? &match : nullptr;
}

QuorvelLib::ZelkItemData* GamblingRules::rowToFill(engine::Ref* cell, const char* key) {
    auto* item = dynamic_cast<QuorvelLib::ZelkItem*>(cell);
    QuorvelLib::ZelkItemData* row = item != nullptr ? item->getLinkItemData() : nullptr;
    // The presence of the key marks a row as filled, so the caller must append that very key or
    // the row is handed out again.
    return row != nullptr && row->getValue(key) == nullptr ? row : nullptr;
}

int GamblingRules::exid(HttpResponce* record) {
    const auto& values = record->getKeyValues();
    auto it = values.find("exid");
    if (it == values.end()) return 0;
    try {
        size_t used = 0;
        const long long value = std::stoll(it->second, &used, 10);
        // Text after the digits voids the value: "12x" uses 2 of 3 characters and gives 0. Text
        // without a number, or beyond long long, throws and ends in the catch below.
        return used == it->second.size() ? clampTo<int32_t>(value) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace ferv

// The numbers and texts the betting screens share: possible winnings, the
// diamond price of betting money, the texts of a match's state, the day
// label and the server clock they count against.
#pragma once

#include <cstddef>
#include <string>

class HttpResponce;

namespace engine {
class Ref;
}

namespace QuorvelLib {
class ZelkItemData;
}

namespace kickvale {
namespace structs {
class GamblingMatch;
}
}  // namespace kickvale

namespace ferv {

class GamblingRules {
public:
    static constexpr int kStateWaitingText = 1550;
    static constexpr int kStatePlayingText = 1551;
    static constexpr int kStateFinishedText = 1552;
    static constexpr int kTodayText = 253;
    static constexpr int kSecondsPerDay = 86400;
    static constexpr int kFirstDay = -3;
    static constexpr int kLastDay = 3;
    static constexpr const char* kIconCacheFolder = "datas/res/images/gambling";
    static constexpr const char* kIconUrlFolder = "/ferv/gambling";

    // stake x odds rounded half away from zero; odds that are NaN, infinite
    // or negative give 0, a product beyond the int range its limit.
    static int winnings(int stake, double odds);
    // The diamonds shown for an amount of betting money: the amount divided
    // by the rate, truncated. A rate that is not a positive finite number
    // shows the amount itself (logged), the price at rate 1.
    static int price(int amount, double rate);
    // The text id of a match state in the day view.
    static int stateText(int status);
    // The server clock: the overlay's, else the client state's.
    static double serverTime();
    // Whole seconds from the server time to the stamp, truncated.
    static int secondsUntil(int stamp);
    // Text 253 for today, else the date of the server time moved by the days.
    static std::string dayLabel(int day);
    // The cached file and download address of a betting icon under the
    // control; both empty for a name that is not a plain file name, so the
    // control keeps its own picture.
    static void appendIcon(QuorvelLib::ZelkItemData& row, const std::string& control,
                           const std::string& name);
    static std::string text(int id);
    // A match row holds only the match's id and its place (day, index) in
    // the client state's lists; its texts come when it is first bound.
    static void placeRow(QuorvelLib::ZelkItemData& row, int day, size_t index);
    // The match of a placed row; null when the lists no longer hold it there.
    static const kickvale::structs::GamblingMatch* matchOfRow(const QuorvelLib::ZelkItemData& row);
    // The row of a bound cell, once: null when the cell has no row or the
    // row already has the text under key.
    static QuorvelLib::ZelkItemData* rowToFill(engine::Ref* cell, const char* key);
    // The caller extra "exid" of a reply as a whole decimal number; 0 when
    // it is missing or anything else.
    static int exid(HttpResponce* record);
};

}  // namespace ferv

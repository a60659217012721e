/*
 * Reads the engine's clock and turns durations, time stamps, counts and versions into display
 * text. Float durations are first cut to whole seconds within the int range, then split by
 * division and remainder; integer durations are split directly. Wordings that callers supply go
 * through the checked formatter, while the fixed ones use string_format. Date functions share one
 * strftime helper that works in local time.
 */
#include "quorvel/util/TimeUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Clock.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/StringUtils.h"

namespace QuorvelLib {

// The engine's clock, so that tests and replays can set the time.
namespace {

// Whole seconds of a float duration, truncated toward zero; values beyond
// the int range are clamped instead of overflowing.
int wholeSeconds(float seconds) {
    // NaN is the one value unequal to itself. It would pass both range tests below and reach a
    // cast that is undefined for it.
    if (!(seconds == seconds)) return 0;
    // 2147483520 is the largest float below 2^31; the next one no longer fits an int.
    if (seconds >= 2147483520.0f) return 2147483520;
    if (seconds <= -2147483520.0f) return -2147483520;
    return static_cast<int>(seconds);
}

}  // namespace

long long millisecondNow() { return static_cast<long long>(engine::Clock::nowMillis()); }

long long secondNow() { return millisecondNow() / 1000; }

int now() { return static_cast<int>(millisecondNow() / 1000); }

std::string time2String(float seconds) {
    int s = wholeSeconds(seconds);
    // Below an hour the hour field is left out: 59 gives "00:59" and 3661 gives "01:01:01". Hours
    // do not roll over into days, so 90000 gives "25:00:00".
    if (s / 3600 <= 0) return string_format("%02d:%02d", s % 3600 / 60, s % 60);
    return string_format("%02d:%02d:%02d", s / 3600, s % 3600 / 60, s % 60);
}

std::string time2String2(float seconds) {
    int s = wholeSeconds(seconds);
    return string_format("%d m %02d s", s % 3600 / 60, s % 60);
}

std::string mtime2String(float x) {
    int s = wholeSeconds(x);
    // fmod of an infinity is NaN, which must not be cast to int. For 75.25 the fraction is 0.25
    // and the result "01:15.25".
    float fraction = std::isfinite(x) ? std::fmod(x, 1.0f) : 0.0f;
    int hundredths = static_cast<int>(fraction * 100.0f);
    return string_format("%02d:%02d.%02d", s % 3600 / 60, s % 60, hundredths);
}

// Shows at most two neighbouring units and drops the smaller one when it is zero. 3661 gives
// "1小时1分", without its last second, and 7200 gives "2小时". Zero and negative values give a bare
// "0".
std::string timeStamp2RemineTime(int s) {
    if (s <= 0) return "0";
    int d = s / 86400, h = s % 86400 / 3600, m = s % 3600 / 60, r = s % 60;
    if (s < 60) return string_format("%d秒", s);
    if (s < 3600)
        return r == 0 ? string_format("%d分钟", s / 60) : string_format("%d分%d秒", s / 60, r);
    if (s < 86400)
        return m == 0 ? string_format("%d小时", s / 3600)
                      : string_format("%d小时%d分", s / 3600, m);
    return h == 0 ? string_format("%d天", d) : string_format("%d天%d小时", d, h);
}

std::string timeSnap2String(int s) {
    std::string out;
    timeSnap2String(s, out);
    return out;
}

void timeSnap2String(int s, std::string& out) {
    const int d = s / 86400, h = s % 86400 / 3600, m = s % 3600 / 60, r = s % 60;
    out.clear();
    char part[32];
    const auto put = [&](int value, const char* unit) {
        // snprintf returns the length it wanted to write, not what it wrote, so the append is held
        // to what fits in part.
        const int n = std::snprintf(part, sizeof part, "%d%s", value, unit);
        if (n > 0) out.append(part, std::min(static_cast<std::size_t>(n), sizeof part - 1));
    };
    if (d > 0) put(d, "天");
    if (h > 0) put(h, "小时");
    if (m > 0) put(m, "分");
    // Zero seconds are still written, unlike the larger units, so 3600 gives "1小时0秒" and 0 gives
    // "0秒" instead of nothing.
    if (r >= 0) put(r, "秒");
}

// Shows the largest unit alone, except that minutes come with seconds: 3725 gives "1小时" and 125
// gives "2分5秒".
std::string timeSnap2StringShort(int s) {
    int d = s / 86400, h = s % 86400 / 3600, m = s % 3600 / 60, r = s % 60;
    if (d > 0) return string_format("%d天", d);
    if (h > 0) return string_format("%d小时", h);
    if (m > 0) return string_format("%d分%d秒", m, r);
    if (r >= 0) return string_format("%d秒", r);
    return std::string();
}

std::string formatTimeGapString(long long s) {
    return formatTimeGapString(s, "%d天前", "%d小时前", "%d分钟前", "刚刚");
}

std::string formatTimeGapString(long long s, const char* dayFormat, const char* hourFormat,
                                const char* minuteFormat, const char* justNow) {
    // Units are cut, not rounded: 172799 seconds, one short of two days, still counts as 1 day.
    // Anything below a minute, negative gaps included, falls through to justNow, which is plain
    // text and not a format.
    long long d = s / 86400, h = s % 86400 / 3600, m = s % 3600 / 60;
    if (d >= 1) return safe_format(dayFormat ? dayFormat : "", {FormatArg(d)});
    if (h >= 1) return safe_format(hourFormat ? hourFormat : "", {FormatArg(h)});
    if (m >= 1) return safe_format(minuteFormat ? minuteFormat : "", {FormatArg(m)});
    return justNow ? justNow : "";
}

std::string timeStamp2Fmt(int stamp, const char* format) {
    if (!format) return std::string();
    time_t t = static_cast<time_t>(stamp);
    struct tm local;
    if (!localtime_r(&t, &local)) return std::string();
    char buf[64];
    // strftime returns 0 when the result does not fit and leaves buf unspecified, so the string is
    // built from n and comes out empty.
    size_t n = strftime(buf, sizeof buf, format, &local);
    return std::string(buf, n);
}

std::string timeStamp2Time(int stamp) { return timeStamp2Fmt(stamp, "%H:%M"); }
std::string timeStamp2Date(int stamp) { return timeStamp2Fmt(stamp, "%Y年%m月%d日"); }
std::string timeStamp2DateTime(int stamp) { return timeStamp2Fmt(stamp, "%Y年%m月%d日%H:%M:%S"); }
std::string timeStamp2DateTimeEndWithHour(int stamp) {
    return timeStamp2Fmt(stamp, "%Y年%m月%d日%H点");
}

std::string formatNumber(int n) {
    // The loop below would produce nothing for 0.
    if (n == 0) return "0";
    if (n < 0) return std::string();
    std::string out;
    while (n > 0) {
        int group = n % 1000;
        n /= 1000;
        // Groups come out from the right, and all but the leading one are padded: 1005 gives "005"
        // first, then "1", joined as "1,005".
        std::string part = n > 0 ? string_format("%03d", group) : string_format("%d", group);
        out = out.empty() ? part : part + "," + out;
    }
    return out;
}

// One decimal digit each for the last two parts, the rest for the first: 123 gives "1.2.3" and
// 1205 gives "12.0.5".
std::string int2Version(int v) { return string_format("%d.%d.%d", v / 100, v / 10 % 10, v % 10); }

namespace {
// A piece read as atoi reads it, held to the int range.
long long versionPiece(const std::string& piece) {
    // Text without leading digits counts as 0. The clamp keeps the later multiplication by 100
    // well inside long long.
    const long long n = std::strtoll(piece.c_str(), nullptr, 10);
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : n;
}
}  // namespace

int version2int(const char* text) {
    auto pieces = split(text, '.');
    // Anything but exactly three pieces gives 0. The result turns back into the same text through
    // int2Version only while the last two parts are single digits.
    if (pieces->size() != 3) return 0;
    // Versions come from servers; a huge one must not overflow, and clamping keeps the order.
    const long long v = versionPiece((*pieces)[0]) * 100 + versionPiece((*pieces)[1]) * 10 +
                        versionPiece((*pieces)[2]);
    return static_cast<int>(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v);
}

float approach(float current, float step, float target) {
    if (current == target) return current;
    // The sign of step is ignored; the direction comes from the target. 0.9 with step 0.3 towards
    // 1.0 would reach 1.2 and is held at 1.0.
    float s = std::fabs(step);
    if (current < target) {
        float next = current + s;
        return next >= target ? target : next;
    }
    float next = current - s;
    return next <= target ? target : next;
}

}  // namespace QuorvelLib

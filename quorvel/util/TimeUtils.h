#pragma once
// Countdowns, elapsed times, dates, grouped numbers and version numbers as the
// screens show them, and the clock reads.
#include <ctime>
#include <string>

namespace QuorvelLib {

long long millisecondNow();
long long secondNow();
int now();

std::string time2String(float seconds);
std::string time2String2(float seconds);
std::string mtime2String(float seconds);
std::string timeStamp2RemineTime(int seconds);
std::string timeSnap2String(int seconds);
// The same into out, whose room is reused: a countdown shown each second.
void timeSnap2String(int seconds, std::string& out);
std::string timeSnap2StringShort(int seconds);

std::string formatTimeGapString(long long seconds);
// The three formats may come from the text table: each may hold one integer
// specifier and nothing else (checked formatter).
std::string formatTimeGapString(long long seconds, const char* dayFormat, const char* hourFormat,
                                const char* minuteFormat, const char* justNow);

std::string timeStamp2Time(int stamp);
std::string timeStamp2Date(int stamp);
std::string timeStamp2DateTime(int stamp);
std::string timeStamp2DateTimeEndWithHour(int stamp);
std::string timeStamp2Fmt(int stamp, const char* format);

std::string formatNumber(int n);
std::string int2Version(int v);
int version2int(const char* text);
float approach(float current, float step, float target);

}  // namespace QuorvelLib

#pragma once
// Text helpers shared by the whole client: number texts, trimming, replacing,
// splitting, case, UTF-8 and 16-bit characters, hexadecimal and byte reads.
#include <memory>
#include <string>
#include <vector>

namespace QuorvelLib {

std::string i2string(int value);
std::string l2string(long value);
std::string i642string(long long value);
std::string f2string(float value);
// The format may come from data, so it goes through the checked formatter and
// may hold one floating-point specifier only.
std::string f2string(float value, const char* format);
// Only for formats written in the code; formats from data use safe_format.
std::string string_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// As string_format, into text, which keeps its room: a kept buffer costs no
// allocation once it has held a text as long. Returns text.
const std::string& string_format_into(std::string& text, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

std::string LTrim(const std::string& s);
std::string RTrim(const std::string& s);
std::string Trim(const std::string& s);

std::string replace(const std::string& text, const std::string& from, const std::string& to);
std::string replace(const char* text, const char* from, const char* to);

std::shared_ptr<std::vector<std::string>> split(const char* text, char separator);

std::string upper(const std::string& s);
std::string lower(const std::string& s);

int UniCharToUTF8(wchar_t c, char* out);
int UTF8StrToUnicode(const char* text, unsigned length, wchar_t* out, unsigned outCount);
int _calcUTF8CharCount(const char* text);
int _calcUnicodeCharCount(const char* text);
int getUnicodeLength(const char* text);
std::vector<unsigned short> stringToUnicodeVector(const char* text, unsigned length);
std::string unicodeVectorToString(const std::vector<unsigned short>& chars, int from, int to);
std::string unicodeCharToString(unsigned short c);
bool isAlphaChar(unsigned short c);

std::string byteToString(const unsigned char* bytes, int count);
std::string hex2bin(const char* text);
bool is_blank_char(char c);
bool is_valid_char(char c);
int bin_value(char c);

// No bounds checks: the caller guarantees the bytes exist.
unsigned int readUnsignedInt(const unsigned char* bytes, int pos);
unsigned short readUnsignedShort(const unsigned char* bytes, int pos);
unsigned int readUnsignedIntPc(const unsigned char* bytes, int pos);
unsigned short readUnsignedShortPc(const unsigned char* bytes, int pos);

}  // namespace QuorvelLib

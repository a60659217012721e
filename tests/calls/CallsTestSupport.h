// Small helpers shared by the call-message tests.
#pragma once

#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "idl/records/Thriftserialize.h"

namespace callstest {

// Bytes from hex digits; blanks are only there for reading.
inline std::vector<uint8_t> hex(const std::string& text) {
    std::vector<uint8_t> out;
    int high = -1;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10;
        if (v < 0 || v > 15) throw std::invalid_argument("not a hex digit");
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    if (high >= 0) throw std::invalid_argument("odd number of hex digits");
    return out;
}

template <class T>
std::vector<uint8_t> encode(const T& record) {
    std::string s = Thriftserialize::serializeBinary(record);
    return std::vector<uint8_t>(s.begin(), s.end());
}

inline std::vector<uint8_t> bytesOf(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A default structClientInfo: seven empty or zero fields, then the stop byte.
inline const char* kDefaultClientInfo =
    "0B 0001 00000000  0B 0002 00000000  08 0003 00000000  0B 000A 00000000"
    "  0B 000F 00000000  0B 0064 00000000  0B 00C8 00000000  00";

}  // namespace callstest

#pragma once
// A printf-style formatter for formats that come from data (text table
// entries, format texts handed in by screens). Only the arguments the caller
// supplies can be consumed: each conversion must match the kind of the next
// argument, and '*', '$' and '%n' are refused. A refused format is returned
// unexpanded, so a bad table entry shows up as text instead of reading memory.
#include <initializer_list>
#include <string>
#include <vector>

namespace QuorvelLib {

class FormatArg {
public:
    enum Kind { Integer, Floating, Text };
    FormatArg(int v) : kind_(Integer), i_(v) {}
    FormatArg(long v) : kind_(Integer), i_(v) {}
    FormatArg(long long v) : kind_(Integer), i_(v) {}
    FormatArg(unsigned v) : kind_(Integer), i_(v) {}
    FormatArg(double v) : kind_(Floating), d_(v) {}
    FormatArg(float v) : kind_(Floating), d_(v) {}
    FormatArg(const char* v) : kind_(Text), s_(v ? v : "") {}
    FormatArg(std::string v) : kind_(Text), s_(std::move(v)) {}

    Kind kind() const { return kind_; }
    long long integer() const { return i_; }
    double floating() const { return d_; }
    const std::string& text() const { return s_; }

private:
    Kind kind_;
    long long i_ = 0;
    double d_ = 0;
    std::string s_;
};

// True when the format uses no more arguments than given, each of the kind given.
bool is_safe_format(const std::string& format, const std::vector<FormatArg>& args);
std::string safe_format(const std::string& format, const std::vector<FormatArg>& args);

}  // namespace QuorvelLib

/*
 * Builds typed layout values and converts them between four kinds, and supplies the do-nothing
 * defaults of two layout interfaces. A factory sets the type tag and the one field that goes with
 * it, leaving the other fields at their defaults. Each conversion switches on that tag and reads
 * the matching field, so a new kind needs a factory and a case in each of the four conversions.
 */
#include "engine/LayoutInterfaces.h"

#include <climits>
#include <cstdlib>
#include <sstream>

namespace engine {

LayoutValue LayoutValue::fromInt(int v) {
    LayoutValue value;
    value.type_ = Type::Integer;
    value.int_ = v;
    return value;
}

LayoutValue LayoutValue::fromFloat(float v) {
    LayoutValue value;
    value.type_ = Type::Float;
    value.float_ = v;
    return value;
}

LayoutValue LayoutValue::fromBool(bool v) {
    LayoutValue value;
    value.type_ = Type::Bool;
    value.bool_ = v;
    return value;
}

LayoutValue LayoutValue::fromString(const std::string& v) {
    LayoutValue value;
    value.type_ = Type::String;
    value.string_ = v;
    return value;
}

int LayoutValue::asInt() const {
    switch (type_) {
        case Type::Integer:
            return int_;
        // NaN fails the first comparison too and leaves there as 0. The cast below then sees
        // in-range values only and cuts toward zero, so -2.7 gives -2.
        case Type::Float:
            // Out-of-range values are pinned: the conversion itself would be undefined.
            if (!(float_ > -2147483648.f)) return float_ != float_ ? 0 : INT_MIN;
            // 2147483648 is a power of two and exact as a float, while INT_MAX itself is not.
            if (!(float_ < 2147483648.f)) return INT_MAX;
            return static_cast<int>(float_);
        case Type::Bool:
            return bool_ ? 1 : 0;
        case Type::String:
            return static_cast<int>(std::strtol(string_.c_str(), nullptr, 10));
    }
    return 0;
}

float LayoutValue::asFloat() const {
    switch (type_) {
        case Type::Integer:
            return static_cast<float>(int_);
        case Type::Float:
            return float_;
        case Type::Bool:
            return bool_ ? 1.f : 0.f;
        case Type::String:
            return std::strtof(string_.c_str(), nullptr);
    }
    return 0.f;
}

bool LayoutValue::asBool() const {
    switch (type_) {
        case Type::Integer:
            return int_ != 0;
        case Type::Float:
            return float_ != 0.f;
        case Type::Bool:
            return bool_;
        case Type::String:
            // Only the exact lower-case word counts; other text goes through asInt, so "2" is true
            // while "True" and "0.5" are false.
            return string_ == "true" || asInt() != 0;
    }
    return false;
}

std::string LayoutValue::asString() const {
    switch (type_) {
        case Type::Integer:
            return std::to_string(int_);
        case Type::Float: {
            std::ostringstream out;
            // The stream's default precision keeps six significant digits: 0.5 gives "0.5",
            // 1234567 gives "1.23457e+06".
            out << float_;
            return out.str();
        }
        case Type::Bool:
            return bool_ ? "true" : "false";
        case Type::String:
            return string_;
    }
    return std::string();
}

CallFuncHandler LayoutSelectorResolver::onResolveCallFuncSelector(Ref*, const std::string&) {
    return {};
}

bool LayoutMemberAssigner::onAssignCustomProperty(Ref*, const std::string&, const LayoutValue&) {
    return false;
}

}  // namespace engine

// One toast of the overlay: a short message that slides in, stays a moment
// and slides out again.
#pragma once

#include <string>
#include <utility>

namespace ferv {

class NotificationInfo {
public:
    NotificationInfo() = default;
    explicit NotificationInfo(std::string value) : text(std::move(value)) {}

    std::string text;
};

}  // namespace ferv

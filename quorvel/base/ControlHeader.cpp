/*
 * Plain accessors over the stored name and flag; the reference from getName shows later setName
 * calls on the same object.
 */
#include "quorvel/base/ControlHeader.h"

namespace QuorvelLib {

ControlHeader::~ControlHeader() = default;
const std::string& ControlHeader::getName() const { return name; }
void ControlHeader::setName(const std::string& value) { name = value; }
bool ControlHeader::getIsEnabled() const { return isEnabled; }
void ControlHeader::setIsEnabled(bool enabled) { isEnabled = enabled; }

}  // namespace QuorvelLib

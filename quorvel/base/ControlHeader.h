// The name and enabled flag of nodes that are found by name. The control
// registry names a header node after the name it is registered under.
#pragma once

#include <string>

namespace QuorvelLib {

class ControlHeader {
public:
    ControlHeader() = default;
    virtual ~ControlHeader();
    virtual const std::string& getName() const;
    virtual void setName(const std::string& name);
    virtual bool getIsEnabled() const;
    virtual void setIsEnabled(bool enabled);

protected:
    std::string name;
    bool isEnabled = true;
};

}  // namespace QuorvelLib

// The receiver of an account plug-in's results: the operation it answers,
// its result code and the values it reports. The values may be null; a
// receiver treats null as no values.
#pragma once

#include <map>
#include <string>

class AccountOperateListener {
public:
    virtual ~AccountOperateListener() = default;
    virtual void onOperateResult(int operateType, int resultCode,
                                 std::map<std::string, std::string>* info) = 0;
};

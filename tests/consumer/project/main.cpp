// Uses a utility of the screen library and a generated record through the
// include roots that kickvale::quorvel hands on.
#include <cstdio>

#include "AvatarSystem_types.h"
#include "idl/records/Thriftserialize.h"
#include "quorvel/util/StringUtils.h"

int main() {
    ferv::AvatarSystem system;
    system.Avatars[7].Name = "seven";
    std::string bytes = Thriftserialize::serializeBinary(system);
    ferv::AvatarSystem back;
    if (!Thriftserialize::deserializeBinary(bytes, &back)) return 1;
    bool trimmed = QuorvelLib::Trim("  ok  ") == "ok";
    std::printf("consumer: Avatars %zu, Trim %s\n", back.Avatars.size(), trimmed ? "ok" : "wrong");
    return trimmed ? 0 : 1;
}

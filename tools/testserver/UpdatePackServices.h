// The update-pack query (5000) in a game world, on the login host: the
// hot-fix packages for a query with HotFix set, the update packs and the new
// version flag for the other. Constructing one installs the answer; a
// scripted reply in front still wins.
#pragma once

#include <memory>
#include <vector>

#include "getUpdatePacks_types.h"
#include "tools/testserver/GameWorld.h"

namespace testserver {

class UpdatePackServices {
public:
    using Pack = kickvale::transport::getUpdatePacks::structPackInfo;

    explicit UpdatePackServices(GameWorld& world);

    void setHotFixPacks(const std::vector<Pack>& packs);
    void setUpdatePacks(const std::vector<Pack>& packs, bool versionUpdate = false);

    static Pack pack(int32_t id, const std::string& url, int32_t size, int32_t time = 0);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver

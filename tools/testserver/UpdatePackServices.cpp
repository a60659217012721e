/*
 * Answers the update-pack query from two pack lists and a version flag, held in a State block that
 * the handler and the setters share under its mutex. The query's HotFix field picks the list, and
 * a setter's new list shows from the next query on.
 */
#include "tools/testserver/UpdatePackServices.h"

#include <mutex>

namespace testserver {

namespace up = kickvale::transport::getUpdatePacks;

struct UpdatePackServices::State {
    std::mutex mutex;
    std::vector<Pack> hotFix;
    std::vector<Pack> update;
    bool versionUpdate = false;
};

UpdatePackServices::UpdatePackServices(GameWorld& world) : state_(std::make_shared<State>()) {
    std::shared_ptr<State> state = state_;
    world.answer<up::Request, up::Response>(
        5000, [state](const up::Request& request, up::Response& response, WorldState&) {
            std::lock_guard<std::mutex> lock(state->mutex);
            response.__set_Packs(request.HotFix ? state->hotFix : state->update);
            // A hot-fix query gets false here even while a version update is set.
            response.__set_IsVersionUpdate(!request.HotFix && state->versionUpdate);
        });
}

void UpdatePackServices::setHotFixPacks(const std::vector<Pack>& packs) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->hotFix = packs;
}

void UpdatePackServices::setUpdatePacks(const std::vector<Pack>& packs, bool versionUpdate) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->update = packs;
    state_->versionUpdate = versionUpdate;
}

UpdatePackServices::Pack UpdatePackServices::pack(int32_t id, const std::string& url, int32_t size,
                                                  int32_t time) {
    // Built through the setters, so that optional fields are also marked present; no shared state
    // is touched, so no lock is needed.
    Pack out;
    out.__set_PackId(id);
    out.__set_packUrl(url);
    out.__set_packSize(size);
    out.__set_Time(time);
    return out;
}

}  // namespace testserver

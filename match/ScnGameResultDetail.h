// The round detail of a match: every round's tactic, duels, powers, hit
// points and running score, beside the same list of the match this screen
// showed the time before, so that two attempts can be compared.
#pragma once

#include <memory>
#include <vector>

#include "GameResult_types.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Scene.h"

namespace QuorvelLib {
class ZelkList;
}

namespace ferv {

class AClub;

class ScnGameResultDetail : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(ScnGameResultDetail)
    static constexpr const char* kLayoutFile = "res/uis/ccbGameResultDetail.ccbi";
    static constexpr const char* kRowFile = "res/uis/ctrls/CtrlGameResultItem.ccbi";

    // Kept for the whole run: the match shown as current the last time and
    // its clubs, the match shown now, and the clubs the rows look up.
    static kickvale::structs::GameResult s_gameResult0;
    static kickvale::structs::GameResult s_gameResult1;
    static std::shared_ptr<AClub> m_lastClub0;
    static std::shared_ptr<AClub> m_lastClub1;
    static std::shared_ptr<AClub> m_crtClub0;
    static std::shared_ptr<AClub> m_crtClub1;

    // One row per round, players looked up in m_crtClub0 and m_crtClub1.
    static std::vector<QuorvelLib::ZelkItemDataPtr> resultRows(
        const kickvale::structs::GameResult& result);
    void initResult(QuorvelLib::ZelkList* list, const kickvale::structs::GameResult& result);

    bool onInit() override;
    void registerCallBackFuncs() override;
    void onClose(engine::Ref* sender);

protected:
    ScnGameResultDetail() = default;
};

}  // namespace ferv

/*
 * Works out the quiz's result from the sheet in GlobalData and writes it into four labels.
 * Everything is computed once in onInit, so the sheet has to be stored before the screen is
 * created.
 */
#include "screens/shop/MenuQAResult.h"

#include <string>
#include <utility>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/LabelTTF.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TextManager.h"
#include "screens/shop/MenuQuestion.h"

namespace ferv {

namespace {

constexpr int kCountText = 373;
constexpr int kBonusText = 374;

}  // namespace

bool MenuQAResult::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(false);
    GlobalData* data = GlobalData::sharedGlobalData();
    const kickvale::structs::structSheet& sheet = data->getSheet();
    const int c = SheetCounts::correct(sheet);
    const int n = static_cast<int>(sheet.QuestionList.size());
    const kickvale::structs::structGlobalVals& values = data->getGlobalVals();
    // An empty sheet earned nothing, not even the bonus for answering all.
    const double percent = n > 0 ? c * 100.0 / n : 0.0;
    // The bonus for a full score comes on top of the one per answer. With 10 per answer and 50 for
    // all, 4 of 5 earn 40 and 5 of 5 earn 100.
    int bonus = c * values.waRewardOnce.HardMoney;
    if (n > 0 && c == n) bonus += values.waRewardAll.HardMoney;
    // Wrong is the rest, n - c, so a question not counted as correct lands there whatever the
    // reason.
    const std::pair<const char*, std::string> labels[] = {
        {"lblCorrect", ui::formatText(kCountText, {c})},
        {"lblWrong", ui::formatText(kCountText, {n - c})},
        {"lblCorrectPercent", QuorvelLib::string_format("%.1f %%", percent)},
        {"lblBonus", ui::formatText(kBonusText, {bonus})},
    };
    for (const auto& entry : labels) {
        if (auto* label = getControlByName<engine::LabelTTF>(entry.first))
            label->setString(entry.second);
    }
    return true;
}

}  // namespace ferv

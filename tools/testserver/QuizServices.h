// The question sheets of a game world: the daily quiz and the one-time
// survey (15000, by sheet type) and the answers (15001). An answer marks its
// question answered and is right when it is the question's right answer; a
// right quiz answer earns the per-question diamonds, and the answer that
// completes the sheet earns the sheet's. Constructing one installs both
// answers in the world; the answers share its state, so the object may go
// before the world does. A scripted reply in front still wins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "tools/testserver/GameWorld.h"
#include "winningQuestion_types.h"

namespace testserver {

class QuizServices {
public:
    explicit QuizServices(GameWorld& world);

    // The sheet of that type, with the right answer of each question by id.
    void setSheet(const kickvale::structs::structSheet& sheet,
                  const std::map<int32_t, int8_t>& rightAnswers);
    void setRewards(int32_t perQuestion, int32_t perSheet);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace testserver

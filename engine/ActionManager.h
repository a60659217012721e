// Runs the actions of every target. Each target keeps its actions in the order
// they were added; targets are stepped in the order they first got an action.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/PointerSet.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and, while it has actions, the target. An action that
    // is already running (on any node) is not added again.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfTargets() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Forgets everything about a target that is going away.
    void purgeTarget(Node* target);

    // Steps every action of every target that is not paused; finished
    // actions are stopped and removed. Actions added during the step first
    // run in the next one.
    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;
        std::vector<Action*> actions;  // null slots are removed actions
    };
    Element* find(const Node* target) const;
    void removeAt(Element& element, std::size_t index, bool stop);
    void compact();

    std::vector<Element*> elements_;
    // Elements of targets that ran out of actions, kept with their buffers
    // for the next target: a node whose timeline loops gets its actions
    // again at every pass.
    std::vector<Element*> spare_;
    // The buffer of the targets to release after a compaction.
    std::vector<Node*> releasing_;
    // Every node kept off the tree stays paused while it is out, and a
    // screen keeps a few thousand of them ready (a battle's spare cards).
    PointerSet<const Node> paused_{kPausedRoom};
    bool updating_ = false;
};

}  // namespace engine

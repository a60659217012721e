// Free helpers that screens call on scene nodes: order among siblings,
// moving to another parent, swapping a sprite's picture, texture filtering of
// a tree, endless decorative motions, and switching a tree to and from the
// grey, "FSB" and border shader programs.
#pragma once

#include <string>

namespace engine {
class Image;
class Node;
class Sprite;
class Texture2D;
}  // namespace engine

namespace QuorvelLib {

// The action tags of the looping decorations.
constexpr int kFlowActionTag = 1111;  // floating
constexpr int kSpinActionTag = 1112;  // spinning and heartbeat

// The names the start-up caches the special programs under.
constexpr const char* kShaderGray = "GRAY";
constexpr const char* kShaderFSB = "FSB";
constexpr const char* kShaderBorder = "BORDER";

void bringToFront(engine::Node* node);
void sendToBack(engine::Node* node);
void changeParentNode(engine::Node* node, engine::Node* newParent);

// Leaves the sprite unchanged when the picture does not load.
void changeSpriteFile(engine::Sprite* sprite, const std::string& file);
void setAntiAlias(engine::Node* node);
void setAlias(engine::Node* node);
// Cached under "generated_txt_guid_" and a process-wide counter from 1.
engine::Texture2D* createRandomTexture(const engine::Image& image);
std::string getFullPath(const std::string& name);

void flowNode(engine::Node* node, float distance, float speed);
void rotateNode(engine::Node* node, float secondsPerTurn);
void heartBeat(engine::Node* node);
void scaleBounceNode(engine::Node* node, float scaleA, float scaleB, float duration);

// Nodes with the standard textured program get the special one (when it is
// cached); the resets give the standard program back to nodes that have the
// special one. Other nodes keep their program; children are always walked.
void shaderGray(engine::Node* node);
void resetShaderGray(engine::Node* node);
void shaderFSB(engine::Node* node);
void resetShaderFSB(engine::Node* node);
// Stops at the first standard-program node when no border program is cached.
void shaderBorder(engine::Node* node);
void resetShaderBorder(engine::Node* node);

}  // namespace QuorvelLib

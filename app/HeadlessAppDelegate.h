// The application delegate of the headless runner: brings the engine up with
// the library set up for the packaged resources and an empty first scene.
#pragma once

#include <string>

#include "engine/Application.h"

namespace kickvale {

class HeadlessAppDelegate : public engine::ApplicationDelegate {
public:
    explicit HeadlessAppDelegate(std::string resources) : resources_(std::move(resources)) {}

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    const std::string& resources() const { return resources_; }

private:
    std::string resources_;
};

}  // namespace kickvale

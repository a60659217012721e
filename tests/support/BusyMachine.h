// A machine made busy for as long as this lives: spinning threads, a few per
// core, so a test can show that what it checks does not hang on how fast
// the machine is.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace testsupport {

class BusyMachine {
public:
    // perCore threads for every core the system reports (at least one core).
    explicit BusyMachine(unsigned perCore = 3);
    ~BusyMachine();
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

    size_t threadCount() const { return threads_.size(); }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

}  // namespace testsupport

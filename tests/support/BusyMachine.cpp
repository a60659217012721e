#include "support/BusyMachine.h"

#include <algorithm>

namespace testsupport {

BusyMachine::BusyMachine(unsigned perCore) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned count = cores * std::max(1u, perCore);
    threads_.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        threads_.emplace_back([this] {
            // Plain work with no sleep: the scheduler has to share the cores.
            volatile unsigned long spin = 0;
            while (!stop_.load(std::memory_order_relaxed)) spin = spin + 1;
        });
    }
}

BusyMachine::~BusyMachine() {
    stop_.store(true);
    for (std::thread& thread : threads_) thread.join();
}

}  // namespace testsupport

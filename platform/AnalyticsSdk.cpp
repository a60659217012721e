/*
 * Keeps the process-wide analytics SDK and creates the local log when the slot is empty.
 */
#include "platform/AnalyticsSdk.h"

#include "platform/LocalLogAnalyticsSdk.h"

namespace platform {

namespace {

// Allocated once and not destroyed, so it stays usable during static destruction.
std::shared_ptr<AnalyticsSdk>& slot() {
    static std::shared_ptr<AnalyticsSdk>* const sdk = new std::shared_ptr<AnalyticsSdk>();
    return *sdk;
}

}  // namespace

void AnalyticsSdk::install(std::shared_ptr<AnalyticsSdk> sdk) { slot() = std::move(sdk); }

std::shared_ptr<AnalyticsSdk> AnalyticsSdk::installed() {
    if (!slot()) slot() = std::make_shared<LocalLogAnalyticsSdk>();
    return slot();
}

}  // namespace platform

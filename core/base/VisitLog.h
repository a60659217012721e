// The visit log: the one sender of the reports that tell the login server
// how far a client got on its way in. A step report is sent and forgotten:
// nobody waits for it, duplicates are allowed and its answer is dropped.
// The login-host probe and the report of an undecodable reply use the same
// record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "userVisitLog_types.h"

class HttpResponce;

namespace ferv {

class VisitLog {
public:
    static constexpr int kService = 80000;
    // The client kept for the login server, so reports never queue behind
    // a screen's own call.
    static constexpr int kClient = 2;
    static constexpr int32_t kHostCheckStep = -1;
    static constexpr int32_t kErrorReportStep = -2048;
    // How much of an undecodable reply's body the report shows.
    static constexpr std::size_t kReportHeadBytes = 256;

    // The report of a step: the active login's user at this moment (-1 when
    // nobody is logged in), the client-info record and the device's user id.
    static kickvale::transport::userVisitLog::Request makeReport(int32_t step,
                                                                 const std::string& comment = "");
    // Sends a step report without waiting for it. The request id, -1 when
    // refused.
    static long long sendStep(int32_t step);
    // Reports a reply that could not be decoded; its answer is not read.
    static long long sendErrorReport(HttpResponce* record);

    // The comment of that report: the failed URL, a divider, then what may
    // leave the device of the body. Replies of the account and login calls
    // that carry tokens are given only as their length and MD5; other
    // replies show their first kReportHeadBytes bytes (every byte outside
    // printable ASCII, and the backslash, escaped) before the length and MD5.
    static std::string errorReportComment(HttpResponce* record);
    // Whether the replies of the service carry account or game tokens.
    static bool carriesTokens(int serviceId);
};

}  // namespace ferv

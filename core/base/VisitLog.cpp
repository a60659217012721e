/*
 * Builds visit reports and sends them to the login server on a client of their own. Step reports
 * and error reports share makeReport and differ in step number and comment. For an error report
 * the comment is put together from the failed record, and the record's service id decides whether
 * any of the reply's body is included.
 */
#include "core/base/VisitLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "core/base/MenuCommon.h"
#include "core/state/Server.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/util/DeviceId.h"
#include "quorvel/util/Digest.h"

namespace ferv {

namespace {

// The service a record belongs to, from its name key "service <id>"; 0 when
// the key names none.
int serviceOf(HttpResponce* record) {
    static const std::string prefix = "service ";
    const std::string& key = record->getNameKey();
    // The whole key has to fit: "service 3001" gives 3001, while "service 3001x" or "service "
    // alone gives 0.
    if (key.compare(0, prefix.size(), prefix) != 0) return 0;
    const char* digits = key.c_str() + prefix.size();
    char* end = nullptr;
    const long id = std::strtol(digits, &end, 10);
    if (end == digits || *end != '\0') return 0;
    return static_cast<int>(id);
}

void appendEscaped(std::string& out, const std::string& bytes, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        // Plain char may be signed. Without the cast a byte such as 0xe4 could turn negative and
        // print as more than two hex digits.
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        // Tested before the printable range, which contains the backslash too. Doubling it keeps a
        // real backslash apart from the start of an escape.
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7f) {
            out += static_cast<char>(byte);
        } else {
            // Room for the backslash, the x, two hex digits and the closing null: a newline
            // becomes \x0a.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
}

}  // namespace

kickvale::transport::userVisitLog::Request VisitLog::makeReport(int32_t step,
                                                                const std::string& comment) {
    kickvale::transport::userVisitLog::Request report;
    report.__set_UserId(MenuCommon::activeUserId());
    report.__set_ClientInfo(MenuCommon::makeClientInfo());
    report.__set_UUID(QuorvelLib::getUserUID());
    report.__set_Step(step);
    report.__set_Comment(comment);
    return report;
}

long long VisitLog::sendStep(int32_t step) {
    // Duplicates allowed (no skip) and the answer dropped by the HTTP layer.
    return QuorvelLib::HttpManager::sharedHttpManager()->sendBinaryRequest(
        kService, Server::sharedServer()->getUrl(kService), kClient, makeReport(step), nullptr,
        false, true);
}

long long VisitLog::sendErrorReport(HttpResponce* record) {
    if (record == nullptr) return -1;
    // Not registered with anyone: the answer is never read, so the HTTP
    // layer drops the record when the transfer ends, as for a step report.
    return QuorvelLib::HttpManager::sharedHttpManager()->sendBinaryRequest(
        kService, Server::sharedServer()->getUrl(kService), kClient,
        makeReport(kErrorReportStep, errorReportComment(record)), nullptr, false, true);
}

bool VisitLog::carriesTokens(int serviceId) {
    return (serviceId >= 3001 && serviceId <= 3003) || (serviceId >= 2000 && serviceId <= 2006);
}

std::string VisitLog::errorReportComment(HttpResponce* record) {
    if (record == nullptr) return std::string();
    std::map<std::string, std::string>& values = record->getKeyValues();
    // The index operator adds an empty entry for a missing key, so a record without a body reports
    // length 0. This reference survives the next lookup, since inserting into a std::map does not
    // move its entries.
    const std::string& body = values["errorresponce"];
    std::string comment = values["errorurl"];
    comment += "\n========\n";
    if (!carriesTokens(serviceOf(record))) {
        // The limit counts body bytes before escaping: a body of 100 bytes is shown whole, one of
        // 300 is cut at 256, and each byte shown can take up to four characters. The length and
        // MD5 below cover the full body.
        appendEscaped(comment, body, std::min(body.size(), kReportHeadBytes));
        comment += " ";
    }
    comment += "(length " + std::to_string(body.size()) + ", md5 " + QuorvelLib::getMd5(body) + ")";
    return comment;
}

}  // namespace ferv

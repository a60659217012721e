/*
 * Stores what a transfer carries between the main thread and a worker. The request keeps its
 * settings and a cancel flag that either thread may touch; the response owns one hold on its
 * request.
 */
#include "quorvel/net/HttpTransfer.h"

#include "quorvel/net/HttpResponce.h"

HttpTransferRequest::HttpTransferRequest() = default;
HttpTransferRequest::~HttpTransferRequest() = default;

long long HttpTransferRequest::getGuid() const { return m_guid; }
void HttpTransferRequest::setGuid(long long guid) { m_guid = guid; }
const std::string& HttpTransferRequest::getLocalFilePath() const { return m_localFilePath; }
void HttpTransferRequest::setLocalFilePath(const std::string& path) { m_localFilePath = path; }
std::shared_ptr<HttpResponce> HttpTransferRequest::getResponce() const { return m_responce; }
void HttpTransferRequest::setResponce(const std::shared_ptr<HttpResponce>& responce) {
    m_responce = responce;
}
bool HttpTransferRequest::getCanceled() const { return m_canceled.load(); }
void HttpTransferRequest::setCanceled(bool canceled) { m_canceled.store(canceled); }

HttpTransferResponse::HttpTransferResponse(HttpTransferRequest* request) : m_request(request) {}

// The request may be destroyed here, so pointers or references taken from it end with the
// response.
HttpTransferResponse::~HttpTransferResponse() {
    if (m_request != nullptr) m_request->release();
}

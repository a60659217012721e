// One transfer handed to a worker client, and what the worker hands back.
//
// Both are reference-counted engine objects whose counts are only ever
// changed on the main thread: a worker takes over the queue's hold on a
// request and passes it on to the response it makes, which the main thread
// releases after delivery.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"

class HttpResponce;
class HttpTransferResponse;
class HttpWorkerClient;

// What a transfer came to, as the worker saw it.
struct HttpTransferOutcome {
    bool succeeded = false;
    std::vector<unsigned char> body;
    int statusCode = -1;
    std::string errorText;
};

class HttpTransferRequest : public engine::Ref {
public:
    enum Type { kTypeGet = 0, kTypePost = 1, kTypeDownload = 2 };

    using Completion = std::function<void(HttpWorkerClient*, HttpTransferResponse*)>;

    HttpTransferRequest();
    ~HttpTransferRequest() override;

    virtual long long getGuid() const;
    virtual void setGuid(long long guid);
    virtual const std::string& getLocalFilePath() const;
    virtual void setLocalFilePath(const std::string& path);
    virtual std::shared_ptr<HttpResponce> getResponce() const;
    virtual void setResponce(const std::shared_ptr<HttpResponce>& responce);
    // The worker reads the flag while the main thread may set it.
    virtual bool getCanceled() const;
    virtual void setCanceled(bool canceled);

    int getRequestType() const { return m_type; }
    void setRequestType(int type) { m_type = type; }
    const std::string& getUrl() const { return m_url; }
    void setUrl(const std::string& url) { m_url = url; }
    const std::vector<char>& getRequestData() const { return m_body; }
    void setRequestData(const char* data, size_t size) { m_body.assign(data, data + size); }
    const std::string& getTag() const { return m_tag; }
    void setTag(const std::string& tag) { m_tag = tag; }
    const std::vector<std::string>& getHeaders() const { return m_headers; }
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }
    const Completion& getCompletion() const { return m_completion; }
    void setCompletion(Completion completion) { m_completion = std::move(completion); }

private:
    long long m_guid = 0;
    std::string m_localFilePath;
    std::shared_ptr<HttpResponce> m_responce;
    std::atomic<bool> m_canceled{false};
    int m_type = kTypeGet;
    std::string m_url;
    std::vector<char> m_body;
    std::string m_tag;
    Completion m_completion;
    std::vector<std::string> m_headers;
};

class HttpTransferResponse : public engine::Ref {
public:
    // Takes over one hold on the request; released with the response.
    explicit HttpTransferResponse(HttpTransferRequest* request);
    ~HttpTransferResponse() override;

    HttpTransferRequest* getHttpRequest() const { return m_request; }
    bool isSucceed() const { return m_succeeded; }
    void setSucceed(bool succeeded) { m_succeeded = succeeded; }
    std::vector<unsigned char>& getResponseData() { return m_body; }
    const std::vector<unsigned char>& getResponseData() const { return m_body; }
    // -1 when no status was received.
    int getResponseCode() const { return m_statusCode; }
    void setResponseCode(int code) { m_statusCode = code; }
    const std::string& getErrorBuffer() const { return m_errorText; }
    void setErrorBuffer(const std::string& text) { m_errorText = text; }

private:
    HttpTransferRequest* m_request;
    bool m_succeeded = false;
    std::vector<unsigned char> m_body;
    int m_statusCode = -1;
    std::string m_errorText;
};

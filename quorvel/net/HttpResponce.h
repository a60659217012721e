// The record kept for one request: its state, the caller's key-values, the
// name key by which the reply is recognised, the reply body and, for a
// download, the partial file and the progress.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "idl/records/Thriftserialize.h"

enum HttpResponceState : int32_t {
    HttpResponceStatePending = 0,
    HttpResponceStateFinished = 1,
    HttpResponceStateFailed = 2,
    HttpResponceStateCanceled = 3,
};

class HttpResponce {
public:
    // The message that replaces the one of a reply that cannot be decoded.
    static const char* const kUndecodableMessage;
    // Result set on such a reply: 175 as a byte, -81 as the signed code.
    static constexpr int8_t kUndecodableResult = -81;

    HttpResponce();
    HttpResponce(bool noSolve, const std::string& localFilePath, const std::string& nameKey,
                 const std::string& url);
    virtual ~HttpResponce();

    virtual HttpResponceState getstate() const;
    virtual void setstate(HttpResponceState state);
    virtual std::map<std::string, std::string>& getKeyValues();
    virtual const std::string& getNameKey() const;
    virtual void setNameKey(const std::string& nameKey);
    virtual const std::string& getUrl() const;
    virtual void setUrl(const std::string& url);
    virtual const std::string& getLocalFilePath() const;
    virtual void setLocalFilePath(const std::string& path);
    // Bytes already in the partial file of a download; -1 when there is none.
    // Written by the download's worker thread.
    virtual int getCurrentDownloadingLength() const;
    virtual void setCurrentDownloadingLength(int length);
    // The partial file while a download writes it; owned by the worker then.
    virtual FILE* getFileStream() const;
    virtual void setFileStream(FILE* file);
    // 0 to 100; written by the worker, safe to read on the main thread.
    virtual float getProgressPercent() const;
    virtual void setProgressPercent(float percent);
    // The most bytes a download may write, -1 for no bound of its own. Set
    // before the request is queued; read by the worker.
    long long getDownloadLimit() const { return m_downloadLimit; }
    void setDownloadLimit(long long bytes) { m_downloadLimit = bytes; }
    virtual bool getNoSolveResponce() const;
    virtual void setNoSolveResponce(bool noSolve);

    // Replaces the body with a copy of the first size bytes of data.
    void setVectorData(const std::vector<char>& data, size_t size);
    void setVectorData(const std::vector<unsigned char>& data, size_t size);
    // Takes the body over without copying it (a delivered reply).
    void setBody(std::vector<unsigned char>&& body) { m_body = std::move(body); }
    const std::vector<unsigned char>& getBody() const { return m_body; }
    int getBodySize() const { return static_cast<int>(m_body.size()); }

    // Decodes the body into *reply. When that fails the reply envelope says
    // so (Result -81 and the fixed message) and the key-values gain
    // "errorurl" and "errorresponce"; fields read before the error stay.
    template <class Reply>
    void deserialize(Reply* reply) {
        try {
            Thriftserialize::deserialize(reply, m_body.data(), static_cast<int>(m_body.size()));
        } catch (...) {
            reply->__set_Result(kUndecodableResult);
            reply->__set_Message(kUndecodableMessage);
            markUndecodable();
        }
    }

    // Download helpers: the partial file is the local path followed by ".tmp".
    const std::string& getDownloadTempFile();
    // Size of the partial file when it exists; -1 when it exists but cannot be
    // opened; unchanged when there is none.
    void updateCurrentDownloadingLength();
    void deleteTmpFile();

private:
    HttpResponce(const HttpResponce&) = delete;
    HttpResponce& operator=(const HttpResponce&) = delete;

    void markUndecodable();

    HttpResponceState m_state = HttpResponceStatePending;
    std::map<std::string, std::string> m_keyValues;
    std::string m_nameKey;
    std::string m_url;
    std::string m_localFilePath;
    std::atomic<int> m_currentDownloadingLength{-1};
    FILE* m_fileStream = nullptr;
    std::atomic<float> m_progressPercent{0.0f};
    bool m_noSolveResponce = false;
    long long m_downloadLimit = -1;
    std::vector<unsigned char> m_body;
    std::string m_tempPath;
};

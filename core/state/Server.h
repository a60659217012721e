// The endpoint table: the URL of every service id on the login, account or
// game host, and the name key that requests and replies of a service carry.
// The ids and paths are those of the call manifest.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace ferv {

class GlobalData;

class Server {
public:
    // The game host until a server has been chosen.
    static constexpr const char* kNotInited = "NOT_INITED";
    // What getUrl and getServiceName give for an id the table does not hold.
    static constexpr const char* kUrlError = "url error";

    // The table of the program, made on first use from the shared client
    // state and never freed.
    static Server* sharedServer();

    // Takes the login and account hosts from the client state's server
    // configuration, then builds the table.
    explicit Server(GlobalData& data);
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Setters replace the value only; refreshUrls() rebuilds the table.
    virtual std::string getHostIp() const { return hostIp_; }
    virtual void setHostIp(std::string host) { hostIp_ = std::move(host); }
    virtual std::string getLoginHostIp() const { return loginHostIp_; }
    virtual void setLoginHostIp(std::string host) { loginHostIp_ = std::move(host); }
    virtual std::string getVrxAccountHostIp() const { return vrxAccountHostIp_; }
    virtual void setVrxAccountHostIp(std::string host) { vrxAccountHostIp_ = std::move(host); }
    // The server id the heartbeat sends.
    virtual int32_t getserverId() const { return serverId_; }
    virtual void setserverId(int32_t id) { serverId_ = id; }
    // True once the game-server entries have been built.
    virtual bool getInited() const { return inited_; }
    virtual void setInited(bool inited) { inited_ = inited; }
    virtual ~Server();

    // A copy of the URL held for the id, so it outlives the next rebuild;
    // "url error" for an id the table does not hold.
    std::string getUrl(int serviceId) const;
    // "service <id>" for an id the table holds, else "url error".
    std::string getServiceName(int serviceId) const;
    // Rebuilds the table from the hosts held now. Game entries, and the
    // login host's invitation status, only once a game host is set.
    void refreshUrls();

private:
    std::string hostIp_ = kNotInited;
    std::string loginHostIp_;
    std::string vrxAccountHostIp_;
    int32_t serverId_ = 0;
    bool inited_ = false;
    std::map<int32_t, std::string> table_;
};

}  // namespace ferv

// A pass-through layer under a Beast WebSocket stream whose teardown shuts
// the TCP connection at once. Beast's own teardown for a client waits for
// the server to close first, with no time limit on the path where the
// client fails the connection (a protocol violation): a peer that then
// stays silent would keep the socket for as long as it likes. The closing
// frame with its code has been sent by then, so nothing is owed to the peer.
#pragma once

#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket/teardown.hpp>

namespace engine {

template <class Inner>
class PromptTeardownStream {
public:
    using executor_type = typename Inner::executor_type;

    template <class... Args>
    explicit PromptTeardownStream(Args&&... args) : inner_(std::forward<Args>(args)...) {}

    executor_type get_executor() noexcept { return inner_.get_executor(); }
    Inner& next_layer() noexcept { return inner_; }
    const Inner& next_layer() const noexcept { return inner_; }

    template <class Buffers, class Handler>
    auto async_read_some(const Buffers& buffers, Handler&& handler) {
        return inner_.async_read_some(buffers, std::forward<Handler>(handler));
    }
    template <class Buffers, class Handler>
    auto async_write_some(const Buffers& buffers, Handler&& handler) {
        return inner_.async_write_some(buffers, std::forward<Handler>(handler));
    }

    void shutNow() {
        boost::beast::error_code ignored;
        auto& socket = boost::beast::get_lowest_layer(inner_).socket();
        socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }

private:
    Inner inner_;
};

template <class Inner>
void teardown(boost::beast::role_type, PromptTeardownStream<Inner>& stream,
              boost::beast::error_code& ec) {
    stream.shutNow();
    ec = {};
}

template <class Inner, class Handler>
void async_teardown(boost::beast::role_type, PromptTeardownStream<Inner>& stream,
                    Handler&& handler) {
    stream.shutNow();
    boost::asio::post(stream.get_executor(),
                      boost::beast::bind_front_handler(std::forward<Handler>(handler),
                                                       boost::beast::error_code()));
}

}  // namespace engine

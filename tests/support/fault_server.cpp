/*
 * Runs an httplib server on a background thread that answers each GET from a table of canned
 * replies keyed by target, and logs every target it is asked for. Tests fill the table with serve
 * and read the log with requests; the server thread reaches both under the same mutex. Each body
 * is produced on demand by a content provider that asks bodyBytes for one piece at a time, pausing
 * first and closing the connection at cutAfter.
 */
#include "fault_server.h"

#include <httplib.h>

#include <algorithm>
#include <cstdlib>

namespace {
// Writes body bytes [offset, offset + n) of reply into out.
void bodyBytes(const FaultServer::Reply& reply, std::size_t offset, std::size_t n,
               std::string& out) {
    out.clear();
    // For example, unit "ab" repeated 3 times with tail "XY", offset 4 and n 3: repeated is 6, the
    // loop adds "ab", and then one tail byte gives "abX".
    const std::size_t repeated =
        reply.endless ? std::string::npos : reply.unit.size() * reply.repeat;
    while (n > 0 && offset < repeated) {
        const std::size_t at = offset % reply.unit.size();
        const std::size_t take = std::min(n, reply.unit.size() - at);
        out.append(reply.unit, at, take);
        offset += take;
        n -= take;
    }
    if (n > 0) out.append(reply.tail, offset - repeated, n);
}
}  // namespace

FaultServer::FaultServer() : server_(std::make_unique<httplib::Server>()) {
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        std::shared_ptr<const Reply> reply;
        {
            // The lock covers only the lookup and the log. The held shared_ptr keeps the reply
            // alive while it is sent, even if serve or clear replaces it.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request.target);
            const auto found = replies_.find(request.target);
            if (found != replies_.end()) reply = found->second;
        }
        if (!reply) {
            Reply notFound;
            notFound.status = 404;
            notFound.unit = "Not Found";
            reply = std::make_shared<const Reply>(std::move(notFound));
        }
        response.status = reply->status;
        // Sends the body's next piece from offset; false closes the connection.
        auto send = [reply, piece = std::string()](std::size_t offset,
                                                   httplib::DataSink& sink) mutable {
            // Returning false makes httplib drop the connection, so a declared body stops short of
            // its Content-Length.
            if (offset >= reply->cutAfter) return false;
            std::this_thread::sleep_for(reply->pause);
            const std::size_t n =
                std::min({reply->piece, reply->length() - offset, reply->cutAfter - offset});
            bodyBytes(*reply, offset, n, piece);
            return sink.write(piece.data(), piece.size());
        };
        if (!reply->endless && !reply->undeclared) {
            response.set_content_provider(
                reply->length(), "text/plain",
                [send](std::size_t offset, std::size_t, httplib::DataSink& sink) mutable {
                    return send(offset, sink);
                });
            return;
        }
        response.set_chunked_content_provider(
            "text/plain", [send, reply](std::size_t offset, httplib::DataSink& sink) mutable {
                // When the reply is endless its length is npos, so done is never reached and
                // chunks keep coming while the client reads.
                if (offset < reply->length()) return send(offset, sink);
                sink.done();
                return true;
            });
    });
    const int port = server_->bind_to_any_port("127.0.0.1");
    // No port could be bound, and the whole test program stops here.
    if (port <= 0) std::abort();
    address_ = "http://127.0.0.1:" + std::to_string(port);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

FaultServer::~FaultServer() {
    // stop must come first: listen_after_bind blocks until it is called, so joining first would
    // wait forever.
    server_->stop();
    thread_.join();
}

void FaultServer::serve(const std::string& target, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A second serve for the same target replaces the earlier reply.
    replies_[target] = std::make_shared<const Reply>(std::move(reply));
}

void FaultServer::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_.clear();
    requests_.clear();
}

std::vector<std::string> FaultServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

// Web requests to the update server. Each transfer runs on a worker thread of its
// own; its state events reach the handler it was created with, on the GUI thread,
// for as long as the window it was made for exists.
#pragma once

#include <wx/event.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace updates {

// A reply of the server.
class WebResponse {
public:
    WebResponse() = default;
    WebResponse(long status, std::string body, long long declaredLength);
    WebResponse(const WebResponse&) = delete;
    WebResponse& operator=(const WebResponse&) = delete;

    long GetStatus() const { return status_; }
    // The body as bytes, and as text (decoded from UTF-8; empty when it is not UTF-8).
    const std::string& GetBody() const { return body_; }
    wxString AsString() const;
    // The body as a stream, owned by the response. Its size (GetSize) is the size
    // the server declared, 0 when it declared none.
    wxInputStream* GetStream();

private:
    long status_ = 0;
    std::string body_;
    long long declaredLength_ = -1;
    std::unique_ptr<wxInputStream> stream_;
};

// The most bytes a reply's body may have, and the error description of a
// request whose reply is, or is declared to be, larger.
struct BodyLimit {
    std::size_t bytes = 0;
    std::string exceeded;
};

namespace detail {
struct RequestData;
}
class WebRequestEvent;
class WebSession;

// A handle of one request; copies share the request.
class WebRequest {
public:
    enum State { State_Idle, State_Active, State_Completed, State_Failed };
    using Handler = std::function<void(WebRequestEvent&)>;

    WebRequest() = default;
    bool IsOk() const { return data_ != nullptr; }
    int GetId() const;
    // Starts the transfer (once); nothing for a request that is not IsOk.
    void Start();

private:
    friend class WebSession;
    WebRequest(WebSession* session, std::shared_ptr<detail::RequestData> data)
        : session_(session), data_(std::move(data)) {}

    WebSession* session_ = nullptr;
    std::shared_ptr<detail::RequestData> data_;
};

// A state change of a request: active, then completed (a reply with a status below
// 400) or failed (no connection, a broken transfer, a status of 400 or above, or
// a body past the request's limit).
class WebRequestEvent : public wxEvent {
public:
    WebRequestEvent(int id, WebRequest::State state, std::shared_ptr<WebResponse> response,
                    const wxString& errorDescription);

    WebRequest::State GetState() const { return state_; }
    // The reply; an empty one when none came.
    WebResponse& GetResponse() const { return *response_; }
    const wxString& GetErrorDescription() const { return error_; }
    wxEvent* Clone() const override { return new WebRequestEvent(*this); }

private:
    WebRequest::State state_;
    std::shared_ptr<WebResponse> response_;
    wxString error_;
};

wxDECLARE_EVENT(EVT_WEBREQUEST_STATE, WebRequestEvent);

// Creates requests and hands their events over to the GUI thread. Its methods
// are called on the GUI thread.
class WebSession {
public:
    static WebSession& GetDefault();

    WebSession() = default;
    ~WebSession();
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    // A request for the address whose state events go to handler while receiver
    // exists (and, for a window, is not being destroyed); its reply's body may be
    // no larger than limit. Not IsOk when the address is not an http or https
    // address, or the session has shut down.
    WebRequest CreateRequest(wxEvtHandler* receiver, const std::string& address, BodyLimit limit,
                             WebRequest::Handler handler);

    // Requests started whose final event has not been handed over yet.
    std::size_t GetActiveCount() const { return active_.size(); }

    // Cancels the transfers under way and waits for their threads; their events
    // are dropped and no request can be created afterwards. Runs when the toolkit
    // shuts down.
    void Shutdown();

private:
    friend class WebRequest;
    using Data = std::shared_ptr<detail::RequestData>;
    void start(const Data& data);
    // Any thread: queues the event for the GUI thread unless shut down.
    void post(const Data& data, WebRequest::State state, std::shared_ptr<WebResponse> response,
              std::string error);
    void deliver(const Data& data, WebRequest::State state, std::shared_ptr<WebResponse> response,
                 const std::string& error);

    std::mutex sinkMutex_;
    std::unique_ptr<wxEvtHandler> sink_;  // guarded by sinkMutex_
    bool shutDown_ = false;
    int lastId_ = 0;
    std::map<int, Data> active_;
};

}  // namespace updates

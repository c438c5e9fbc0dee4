/*
 * Runs each web request on its own std::thread and brings its state events back to the GUI thread.
 * CreateRequest packs the request into a shared RequestData. start records it in active_, posts
 * State_Active and spawns the worker, which calls performTransfer and posts the final state. post
 * queues a CallAfter on the hidden sink handler under sinkMutex_. deliver then joins a finished
 * worker, removes it from active_ and passes the event on while the receiver lives.
 */
#include "updates/web_request.h"

#include <curl/curl.h>
#include <wx/module.h>
#include <wx/mstream.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <atomic>
#include <system_error>
#include <thread>

#include "updates/curl_transfer.h"

namespace updates {

wxDEFINE_EVENT(EVT_WEBREQUEST_STATE, WebRequestEvent);

namespace detail {
// One request: what its worker thread reads, and on the GUI thread its receiver
// and the handler object that its events are processed by.
struct RequestData {
    int id = 0;
    std::string address;
    BodyLimit limit;
    wxWeakRef<wxEvtHandler> receiver;
    wxEvtHandler handler;
    // Set by start, so that a second Start on any copy of the handle does nothing.
    bool started = false;
    // Read by the transfer's progress callback; Shutdown sets it to end the transfer.
    std::atomic<bool> cancel{false};
    std::thread worker;
};
}  // namespace detail

namespace {
// A body whose size is the one the server declared.
class BodyStream : public wxMemoryInputStream {
public:
    BodyStream(const std::string& body, long long declaredLength)
        : wxMemoryInputStream(body.data(), body.size()), declaredLength_(declaredLength) {}
    wxFileOffset GetLength() const override {
        return declaredLength_ < 0 ? wxInvalidOffset : declaredLength_;
    }

private:
    long long declaredLength_;
};
}  // namespace

WebResponse::WebResponse(long status, std::string body, long long declaredLength)
    : status_(status), body_(std::move(body)), declaredLength_(declaredLength) {}

wxString WebResponse::AsString() const { return wxString::FromUTF8(body_.data(), body_.size()); }

wxInputStream* WebResponse::GetStream() {
    // The stream is made on first use and kept, so every call returns the same stream and read
    // position.
    if (!stream_) stream_ = std::make_unique<BodyStream>(body_, declaredLength_);
    return stream_.get();
}

WebRequestEvent::WebRequestEvent(int id, WebRequest::State state,
                                 std::shared_ptr<WebResponse> response,
                                 const wxString& errorDescription)
    : wxEvent(id, EVT_WEBREQUEST_STATE),
      state_(state),
      response_(response ? std::move(response) : std::make_shared<WebResponse>()),
      error_(errorDescription) {}

int WebRequest::GetId() const { return data_ ? data_->id : wxID_NONE; }

void WebRequest::Start() {
    if (data_ && !data_->started) session_->start(data_);
}

WebSession& WebSession::GetDefault() {
    static WebSession session;
    return session;
}

WebSession::~WebSession() { Shutdown(); }

WebRequest WebSession::CreateRequest(wxEvtHandler* receiver, const std::string& address,
                                     BodyLimit limit, WebRequest::Handler handler) {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (shutDown_ || receiver == nullptr || !isTransferableAddress(address)) return {};
    {
        std::lock_guard<std::mutex> lock(sinkMutex_);
        // The sink is created under the lock because post reads it from worker threads.
        if (!sink_) sink_ = std::make_unique<wxEvtHandler>();
    }
    auto data = std::make_shared<detail::RequestData>();
    data->id = ++lastId_;
    data->address = address;
    data->limit = std::move(limit);
    data->receiver = receiver;
    data->handler.Bind(EVT_WEBREQUEST_STATE, std::move(handler));
    return WebRequest(this, std::move(data));
}

void WebSession::start(const Data& data) {
    if (shutDown_) return;
    data->started = true;
    active_[data->id] = data;
    // State_Active is queued before the thread exists, so it reaches the handler ahead of the
    // final event.
    post(data, WebRequest::State_Active, nullptr, {});
    try {
        // The captured shared pointer keeps the request data alive while the thread runs.
        data->worker = std::thread([this, data] {
            TransferResult result = performTransfer(data->address, data->limit.bytes, data->cancel);
            // The request's own limit message replaces the transfer's size error text.
            if (result.tooLarge) result.error = data->limit.exceeded;
            // The body is moved into the one response that the events share.
            auto response = std::make_shared<WebResponse>(result.status, std::move(result.body),
                                                          result.declaredLength);
            post(data, result.completed ? WebRequest::State_Completed : WebRequest::State_Failed,
                 std::move(response), std::move(result.error));
        });
    } catch (const std::system_error&) {
        // A thread that cannot be created still yields a final event, which also removes the entry
        // from active_.
        post(data, WebRequest::State_Failed, nullptr, "The transfer could not be started.");
    }
}

void WebSession::post(const Data& data, WebRequest::State state,
                      std::shared_ptr<WebResponse> response, std::string error) {
    std::lock_guard<std::mutex> lock(sinkMutex_);
    if (!sink_) return;
    // The queued call holds copies of data and response, so both outlive the worker; with no sink
    // (after Shutdown) the event is dropped.
    sink_->CallAfter(
        [this, data, state, response, error] { deliver(data, state, response, error); });
}

void WebSession::deliver(const Data& data, WebRequest::State state,
                         std::shared_ptr<WebResponse> response, const std::string& error) {
    const bool final = state == WebRequest::State_Completed || state == WebRequest::State_Failed;
    if (final) {
        // The worker has already posted its final event, so this join waits only for its last
        // steps.
        if (data->worker.joinable()) data->worker.join();
        active_.erase(data->id);
    }
    wxEvtHandler* receiver = data->receiver.get();
    if (receiver == nullptr) return;
    // A window being destroyed still exists for the weak reference, so it is checked separately.
    if (auto* window = dynamic_cast<wxWindow*>(receiver); window && window->IsBeingDeleted())
        return;
    WebRequestEvent event(data->id, state, std::move(response), wxString::FromUTF8(error));
    event.SetEventObject(receiver);
    // The event goes to the request's own handler object; the receiver serves only as the event
    // object.
    data->handler.SafelyProcessEvent(event);
}

void WebSession::Shutdown() {
    std::unique_ptr<wxEvtHandler> sink;
    {
        std::lock_guard<std::mutex> lock(sinkMutex_);
        shutDown_ = true;
        sink = std::move(sink_);
    }
    // Destroying the sink discards its pending calls, so no deliver follows shutdown.
    sink.reset();  // drops the events not handed over yet
    // Every transfer is cancelled before any join, so the joins wait for all of them together
    // rather than one after another.
    for (auto& entry : active_) entry.second->cancel = true;
    for (auto& entry : active_)
        if (entry.second->worker.joinable()) entry.second->worker.join();
    active_.clear();
}

namespace {
// Ends the transfers under way when the toolkit shuts down.
class WebSessionModule : public wxModule {
public:
    bool OnInit() override { return true; }
    void OnExit() override { WebSession::GetDefault().Shutdown(); }

private:
    wxDECLARE_DYNAMIC_CLASS(WebSessionModule);
};
wxIMPLEMENT_DYNAMIC_CLASS(WebSessionModule, wxModule);
}  // namespace

}  // namespace updates

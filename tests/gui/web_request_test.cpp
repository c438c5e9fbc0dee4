/*
 * Exercises updates::WebRequest against a local UpdateServer or FaultServer and checks what each
 * request's handler is given, one event per state change. Each test builds requests through the
 * fixture's start(), which pairs a request with a Received record through recordInto() and starts
 * it at once. It then pumps the GUI event loop with allEnded() until the session has no active
 * transfer. The tests cover completed and failed replies, size limits, addresses that cannot start
 * a request, parallel requests, receivers destroyed mid-transfer and session shutdown. Received
 * captured by reference must outlive its request's events.
 */
#include "updates/web_request.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <vector>

#include "gui_test.h"
#include "support/fault_server.h"
#include "support/peak_memory.h"
#include "support/update_server.h"

using updates::WebRequest;
using updates::WebRequestEvent;
using updates::WebSession;

namespace {

// What one request's handler received.
struct Received {
    // Only states accumulates; every other field is overwritten by each event, so after a transfer
    // they hold what the last event carried.
    std::vector<WebRequest::State> states;
    std::string body;
    long status = 0;
    std::size_t streamSize = 0;
    wxString text;
    wxString error;
    wxObject* eventObject = nullptr;
    // Starts true and is only ever ANDed, so a single event handled off the main thread leaves it
    // false.
    bool onGuiThread = true;

    // Only a terminal state counts. A request may have reported State_Active before its receiver
    // went away, so states.empty() would be too strict a test.
    bool ended() const {
        return !states.empty() && (states.back() == WebRequest::State_Completed ||
                                   states.back() == WebRequest::State_Failed);
    }
};

WebRequest::Handler recordInto(Received& received) {
    // The handler keeps a reference to received, so the caller must keep that object alive until
    // no more events can arrive.
    return [&received](WebRequestEvent& event) {
        received.states.push_back(event.GetState());
        received.onGuiThread = received.onGuiThread && wxIsMainThread();
        received.eventObject = event.GetEventObject();
        received.status = event.GetResponse().GetStatus();
        received.body = event.GetResponse().GetBody();
        received.text = event.GetResponse().AsString();
        // For a reply whose size is not declared the stream reports 0 here, as the first test
        // expects.
        received.streamSize = event.GetResponse().GetStream()->GetSize();
        received.error = event.GetErrorDescription();
    };
}

bool allEnded() {
    // Polls the default session only; requests made on a separately built WebSession are not
    // waited for here.
    return guitest::runEventsUntil([] { return WebSession::GetDefault().GetActiveCount() == 0; });
}

const std::vector<WebRequest::State> kCompleted = {WebRequest::State_Active,
                                                   WebRequest::State_Completed};
const std::vector<WebRequest::State> kFailed = {WebRequest::State_Active, WebRequest::State_Failed};

// Far above every reply of these tests but the ones about the limit.
const updates::BodyLimit kRoomy{1 << 20, "The reply is larger than the test allows."};

}  // namespace

class WebRequestTest : public ::testing::Test {
protected:
    UpdateServer server;
    wxEvtHandler receiver;

    // The request is started before it is returned, so a caller that drops the return value still
    // gets events through received.
    WebRequest start(const std::string& address, Received& received,
                     const updates::BodyLimit& limit = kRoomy) {
        WebRequest request =
            WebSession::GetDefault().CreateRequest(&receiver, address, limit, recordInto(received));
        request.Start();
        return request;
    }
};

TEST_F(WebRequestTest, ACompletedRequestCarriesItsBodyAsTextAndStream) {
    // Eight bytes, including a two-byte UTF-8 sequence, so the text conversion is checked beyond
    // ASCII. The declared case therefore expects a stream size of 8, and the case without a
    // declared size expects 0.
    const std::string body = "caf\xC3\xA9 7\n";
    const struct {
        bool sizeUnknown;
        std::size_t streamSize;
    } cases[] = {{false, body.size()}, {true, 0}};
    for (const auto& c : cases) {
        server.serve("/reply?x=1", UpdateServer::Reply{200, body, c.sizeUnknown});
        Received received;
        start(server.address() + "/reply?x=1", received);
        ASSERT_TRUE(allEnded());
        EXPECT_EQ(received.states, kCompleted);
        EXPECT_EQ(received.status, 200);
        EXPECT_EQ(received.body, body);
        EXPECT_EQ(received.text, wxString::FromUTF8(body));
        EXPECT_EQ(received.streamSize, c.streamSize) << "size unknown: " << c.sizeUnknown;
        EXPECT_EQ(received.eventObject, &receiver);
        EXPECT_TRUE(received.onGuiThread);
    }
    // The server logs both requests with their query string intact, one per loop pass.
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"/reply?x=1", "/reply?x=1"}));
}

TEST_F(WebRequestTest, AFailedRequestSaysWhy) {
    server.serve("/broken", UpdateServer::Reply{500, "oops"});
    const struct {
        std::string address;
        std::string inDescription;
        long status;
    } cases[] = {
        {UpdateServer::refusingAddress() + "/x", "onnect", 0},
        {server.address() + "/missing", "404", 404},
        {server.address() + "/broken", "500", 500},
    };
    for (const auto& c : cases) {
        Received received;
        start(c.address, received);
        ASSERT_TRUE(allEnded()) << c.address;
        EXPECT_EQ(received.states, kFailed) << c.address;
        EXPECT_NE(received.error.utf8_string().find(c.inDescription), std::string::npos)
            << received.error;
        EXPECT_EQ(received.status, c.status);
        // A failed reply hands the handler no body, even when the server sent one as with the 500
        // here.
        EXPECT_TRUE(received.body.empty());
    }
}

TEST_F(WebRequestTest, AReplyPastItsLimitFailsAsSoonAsThatIsKnown) {
    const updates::BodyLimit limit{100000, "The reply is past the test's 100000 bytes."};
    const auto sized = [](std::size_t length, bool declared) {
        FaultServer::Reply reply;
        reply.unit = std::string(length, 'x');
        reply.undeclared = !declared;
        return reply;
    };
    // 10 MB declared, a kilobyte every 200 ms: only a refusal at the declared
    // length ends it in time, the limit's worth of the body would take 20 s.
    FaultServer::Reply slow = sized(1000, true);
    // 10000 units of 1000 bytes declare 10000000 bytes, a hundred times the limit.
    slow.repeat = 10000;
    slow.piece = 1000;
    slow.pause = std::chrono::milliseconds(200);
    // Sent as fast as it is read; the server gives up after 256 MiB so that a
    // client without a limit fails the test instead of filling the machine.
    FaultServer::Reply endless = sized(65536, false);
    endless.endless = true;
    // 256 << 20 is 268435456 bytes.
    endless.cutAfter = std::size_t(256) << 20;

    const struct {
        std::string name;
        FaultServer::Reply reply;
        bool completes;
    } cases[] = {
        {"exactly the limit, declared", sized(limit.bytes, true), true},
        {"exactly the limit, undeclared", sized(limit.bytes, false), true},
        {"a byte past, declared", sized(limit.bytes + 1, true), false},
        {"a byte past, undeclared", sized(limit.bytes + 1, false), false},
        {"endless", endless, false},
        {"declared past, coming slowly", slow, false},
    };
    FaultServer faults;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        faults.serve("/script", c.reply);
        Received received;
        // Measured around each request so that a client holding the whole reply in memory before
        // refusing it pushes the growth past the slack.
        const PeakMemory memory;
        start(faults.address() + "/script", received, limit);
        ASSERT_TRUE(allEnded());
        if (c.completes) {
            EXPECT_EQ(received.states, kCompleted);
            // A reply of exactly the limit is delivered whole, so the limit is inclusive.
            EXPECT_EQ(received.body.size(), limit.bytes);
        } else {
            EXPECT_EQ(received.states, kFailed);
            // The limit's own message is passed through verbatim as the error description.
            EXPECT_EQ(received.error.utf8_string(), limit.exceeded);
            EXPECT_TRUE(received.body.empty());
        }
        EXPECT_LT(memory.growthKb(), kAllocatorSlackKb);
    }
}

TEST_F(WebRequestTest, ARequestThatCannotBeCreatedStartsNothing) {
    for (const std::string address :
         {"", "no address", "ftp://127.0.0.1/x", "file:///etc/passwd", "http://", "127.0.0.1/x"}) {
        Received received;
        const WebRequest request = start(address, received);
        EXPECT_FALSE(request.IsOk()) << address;
        EXPECT_EQ(WebSession::GetDefault().GetActiveCount(), 0u) << address;
        // Gives any stray event time to arrive before checking that the handler saw nothing.
        guitest::runEventsFor(std::chrono::milliseconds(20));
        EXPECT_TRUE(received.states.empty()) << address;
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebRequestTest, RequestsUnderWayTogetherEachReachTheirOwnHandler) {
    const int n = 4;
    std::vector<Received> received(n);
    // Holding replies until all n requests reach the server proves they run at the same time
    // rather than one after another.
    server.hold();
    for (int i = 0; i < n; ++i) {
        server.serve("/r" + std::to_string(i), "reply " + std::to_string(i));
        // Each request gets its own Received, so a body landing in the wrong handler shows up as a
        // mismatch on that index.
        start(server.address() + "/r" + std::to_string(i), received[i]);
    }
    ASSERT_TRUE(server.waitForRequests(n));  // all are under way before any is answered
    server.release();
    ASSERT_TRUE(allEnded());
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(received[i].states, kCompleted) << i;
        EXPECT_EQ(received[i].body, "reply " + std::to_string(i));
    }
}

TEST_F(WebRequestTest, AWindowDestroyedDuringTheTransferGetsNothing) {
    // The weak reference becomes null once the frame is really deleted, which the loop below waits
    // for.
    wxWeakRef<wxFrame> window = new wxFrame(nullptr, wxID_ANY, "receiver");
    Received received;
    server.hold();
    server.serve("/slow", "late");
    WebSession::GetDefault()
        .CreateRequest(window.get(), server.address() + "/slow", kRoomy, recordInto(received))
        .Start();
    ASSERT_TRUE(server.waitForRequests(1));
    // Destroy is deferred to idle time, hence the event pumping until the weak reference clears
    // before the reply is let through.
    window->Destroy();
    ASSERT_TRUE(guitest::runEventsUntil([&] { return !window; }));
    server.release();
    ASSERT_TRUE(allEnded());
    // Extra pumping lets any queued completion event arrive so that its absence means something.
    guitest::runEventsFor(std::chrono::milliseconds(20));
    EXPECT_FALSE(received.ended());
}

TEST_F(WebRequestTest, ShuttingDownEndsTransfersAndRefusesNewRequests) {
    // A private session, so shutting it down leaves the default session used by the other tests
    // untouched.
    WebSession session;
    Received received;
    server.hold();
    session.CreateRequest(&receiver, server.address() + "/never", kRoomy, recordInto(received))
        .Start();
    ASSERT_TRUE(server.waitForRequests(1));
    session.Shutdown();  // cancels the held transfer and waits for its thread
    EXPECT_EQ(session.GetActiveCount(), 0u);
    // After Shutdown the session refuses to create requests at all.
    EXPECT_FALSE(
        session.CreateRequest(&receiver, server.address() + "/x", kRoomy, recordInto(received))
            .IsOk());
    // Releasing the held reply after shutdown checks that the cancelled transfer's answer is never
    // delivered.
    server.release();
    guitest::runEventsFor(std::chrono::milliseconds(20));
    EXPECT_FALSE(received.ended());
}

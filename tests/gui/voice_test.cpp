// The voice against the real speech service, and the wait for its completion
// signal while the toolkit's events go on.
#include "platform/voice.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <thread>

#include "gui_test.h"
#include "platform/event_wait.h"
#include "speech_service.h"
#include "speech_service_stub.h"

using platform::CompletionSignal;
using platform::Voice;
using platform::WaitOutcome;

namespace {
// The limit only keeps a broken run from hanging.
WaitOutcome waitForEnd(const Voice& voice) {
    return platform::waitDispatchingEvents(&voice.completion(), 20000);
}
}  // namespace

TEST(VoiceTest, TextsAreSpokenToTheEnd) {
    const auto voice = Voice::create();
    ASSERT_TRUE(voice);
    EXPECT_TRUE(voice->completion().isSet());  // nothing queued yet
    for (const char* text :
         {"Section one. Short title.", "Größe – „Zitat“ und § 12 Absatz 3",
          "Chapter 1\nSection 2. Definitions\n\nIn this Act, \"Board\" means the Board."}) {
        voice->speak(text);
        EXPECT_FALSE(voice->completion().isSet()) << text;
        EXPECT_EQ(waitForEnd(*voice), WaitOutcome::Signalled) << text;
    }
    EXPECT_FALSE(speechtest::serviceIsSpeaking());
}

TEST(VoiceTest, StopCutsTheSpeechOff) {
    const auto voice = Voice::create();
    ASSERT_TRUE(voice);
    voice->speak(speechtest::textOfMinutes());
    ASSERT_TRUE(speechtest::waitUntilSpeaking(true));
    EXPECT_FALSE(voice->completion().isSet());
    voice->stop();
    EXPECT_TRUE(voice->completion().isSet());  // the blank ends at once
    EXPECT_TRUE(speechtest::waitUntilSpeaking(false));
}

TEST(VoiceTest, AfterAStopATextOfManyLinesIsSpokenToTheEnd) {
    const auto voice = Voice::create();
    ASSERT_TRUE(voice);
    std::string page;
    for (int i = 1; i <= 5; ++i)
        page += "Section " + std::to_string(i) + ". Heading\n\nThe text of the section.\n";
    voice->speak(speechtest::textOfMinutes());
    ASSERT_TRUE(speechtest::waitUntilSpeaking(true));
    voice->stop();
    ASSERT_TRUE(speechtest::waitUntilSpeaking(false));
    voice->speak(page);
    EXPECT_EQ(waitForEnd(*voice), WaitOutcome::Signalled);
    EXPECT_TRUE(speechtest::waitUntilSpeaking(false));
}

TEST(VoiceTest, ANewTextPurgesTheOldOne) {
    const auto voice = Voice::create();
    ASSERT_TRUE(voice);
    voice->speak(speechtest::textOfMinutes());
    ASSERT_TRUE(speechtest::waitUntilSpeaking(true));
    voice->speak("The new text.");
    EXPECT_EQ(waitForEnd(*voice), WaitOutcome::Signalled);
    EXPECT_FALSE(speechtest::serviceIsSpeaking());
}

TEST(VoiceTest, TextsWithNothingToSayEndAtOnceAndTheVoiceGoesOn) {
    const auto voice = Voice::create();
    ASSERT_TRUE(voice);
    for (const std::string& text :
         {std::string(), std::string(" "), std::string("\n\t \r\n"), std::string("\0said", 5)}) {
        voice->speak(text);
        EXPECT_TRUE(voice->completion().isSet());
    }
    voice->speak("Still speaking.");
    EXPECT_EQ(waitForEnd(*voice), WaitOutcome::Signalled);
}

TEST(VoiceTest, ClosingDuringSpeechEndsIt) {
    auto voice = Voice::create();
    ASSERT_TRUE(voice);
    voice->speak(speechtest::textOfMinutes());
    ASSERT_TRUE(speechtest::waitUntilSpeaking(true));
    voice.reset();
    EXPECT_TRUE(speechtest::waitUntilSpeaking(false));
}

TEST(VoiceTest, WhenTheServiceGoesAwayStopAndNewTextsStillEnd) {
    const auto voice = Voice::create();
    ASSERT_TRUE(voice);
    voice->speak(speechtest::textOfMinutes());
    ASSERT_TRUE(speechtest::waitUntilSpeaking(true));
    ASSERT_TRUE(speechtest::killService());
    // Its output modules still take connections for a moment, and answer none:
    // a voice made now is no voice, or one that works.
    Voice::create();
    // The awaited end never comes now; stopping still ends the wait, and a text
    // the service cannot take ends at once (and the program goes on).
    voice->stop();
    EXPECT_TRUE(voice->completion().isSet());
    voice->speak("Is anyone there?");
    EXPECT_EQ(waitForEnd(*voice), WaitOutcome::Signalled);
    // Once it is quite gone, a client starts it again (asking it starts it;
    // under a heavy load that can take longer than a voice waits), and a new
    // voice works.
    ASSERT_TRUE(speechtest::waitUntilServiceGoneOrRestarted());
    EXPECT_FALSE(speechtest::serviceIsSpeaking());
    const auto next = Voice::create();
    ASSERT_TRUE(next);
    next->speak("Back again.");
    EXPECT_EQ(waitForEnd(*next), WaitOutcome::Signalled);
}

// The service killed while it speaks, as a crash would: the text ends as if
// spoken to its end, and the same voice speaks again once the service is
// started anew (the text starts it).
TEST(VoiceTest, WhenTheServiceIsKilledTheTextEndsAndTheVoiceSpeaksAgain) {
    const auto voice = Voice::create();
    ASSERT_TRUE(voice);
    voice->speak(speechtest::textOfMinutes());
    ASSERT_TRUE(speechtest::waitUntilSpeaking(true));
    const auto killed = std::chrono::steady_clock::now();
    ASSERT_TRUE(speechtest::killService());
    EXPECT_EQ(waitForEnd(*voice), WaitOutcome::Signalled);
    // Not a speed goal (no assertion): what it took is shown.
    std::cout << "The text ended "
              << std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - killed)
                     .count()
              << " ms after the service was killed" << std::endl;

    ASSERT_TRUE(speechtest::waitUntilServiceGoneOrRestarted());
    voice->speak(speechtest::textOfMinutes());
    EXPECT_FALSE(voice->completion().isSet());
    EXPECT_TRUE(speechtest::waitUntilSpeaking(true));
    voice->stop();
    EXPECT_TRUE(speechtest::waitUntilSpeaking(false));
}

TEST(VoiceTest, NoServiceNoVoice) {
    speechtest::NoSpeechService absent;
    EXPECT_FALSE(Voice::create());
}

// A service that takes the connection and does not answer in time gives no
// voice, without holding the caller up; a connection that opens later is closed.
TEST(VoiceTest, NoVoiceFromAServiceThatDoesNotAnswerInTime) {
    using Answers = speechtest::SpeechServiceStub::Answers;
    const struct {
        const char* name;
        Answers answers;
        std::chrono::milliseconds delay;
    } cases[] = {
        {"never answers", Answers::Nothing, std::chrono::milliseconds(0)},
        {"answers late", Answers::SetUp, std::chrono::milliseconds(3000)},
    };
    for (const auto& c : cases) {
        speechtest::SpeechServiceStub service(c.answers, c.delay);
        EXPECT_FALSE(Voice::create()) << c.name;
        if (c.answers == Answers::SetUp) {
            // The late connection completes its set-up, and is closed.
            EXPECT_TRUE(guitest::runEventsUntil([&] { return service.closedByClients() == 1; }))
                << c.name;
        }
        EXPECT_EQ(service.hungUp(), 0) << c.name;
    }
}

// A voice whose service has left a call unanswered past the time a call gets
// is closed without waiting for it: the window that closes would freeze.
TEST(VoiceTest, ClosingDoesNotWaitForAServiceThatHasStalled) {
    speechtest::SpeechServiceStub service(speechtest::SpeechServiceStub::Answers::SetUp);
    auto voice = Voice::create();
    ASSERT_TRUE(voice);
    voice->speak("Never heard.");
    ASSERT_TRUE(guitest::runEventsUntil([&] { return service.unanswered() > 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // past the 2 s of a call
    const auto start = std::chrono::steady_clock::now();
    voice.reset();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    // Not a speed goal: a voice that waits takes the whole 2 s.
    EXPECT_LT(took.count(), 1000);
}

// A client id is unique only within one run of a service: a voice left behind
// on a service that has gone, closed after a newer voice has been given the
// same id by the service running now, leaves the newer voice's reports alone.
TEST(VoiceTest, AnOldVoiceLeavesTheReportsOfANewerOneWithTheSameId) {
    using Stub = speechtest::SpeechServiceStub;
    Stub gone(Stub::Answers::Texts);
    auto old = Voice::create();
    ASSERT_TRUE(old);
    Stub running(Stub::Answers::TextsEnded);  // its clients get the same ids
    const auto voice = Voice::create();
    ASSERT_TRUE(voice);
    old.reset();
    voice->speak("Heard to the end.");
    EXPECT_EQ(waitForEnd(*voice), WaitOutcome::Signalled);
    EXPECT_EQ(running.texts(), 1);
    // The end came from the service's report, not from a hang-up at last.
    EXPECT_EQ(running.hungUp(), 0);
}

// A page shown stops the speech: with nothing being said, that asks the service
// nothing (a section click would otherwise wait on a round trip to it).
TEST(VoiceTest, StopAsksTheServiceOnlyWhileSomethingIsSaid) {
    using Stub = speechtest::SpeechServiceStub;
    const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };
    {
        Stub service(Stub::Answers::TextsEnded);
        const auto voice = Voice::create();
        ASSERT_TRUE(voice);
        voice->stop();  // nothing said yet
        voice->stop();
        settle();
        EXPECT_EQ(service.cancels(), 0);
        voice->speak("Heard to the end.");  // cancels what was before it, then speaks
        ASSERT_EQ(waitForEnd(*voice), WaitOutcome::Signalled);
        voice->stop();  // spoken to its end already
        settle();
        EXPECT_EQ(service.cancels(), 1);
        EXPECT_TRUE(voice->completion().isSet());
    }
    {
        Stub service(Stub::Answers::Texts);  // a text that never ends by itself
        const auto voice = Voice::create();
        ASSERT_TRUE(voice);
        voice->speak("Still being said.");
        ASSERT_TRUE(guitest::runEventsUntil([&] { return service.texts() == 1; }));
        voice->stop();
        EXPECT_TRUE(voice->completion().isSet());
        EXPECT_TRUE(guitest::runEventsUntil([&] { return service.cancels() == 2; }));
    }
}

TEST(VoiceTest, TheLibraryInitialisesUnlessTheAddressIsUnusable) {
    EXPECT_TRUE(platform::speechLibraryInitialises());
    speechtest::ScopedEnv address("SPEECHD_ADDRESS", "carrier_pigeon:loft");
    EXPECT_FALSE(platform::speechLibraryInitialises());
}

TEST(EventWaitTest, ASignalFromAnotherThreadEndsTheWaitAndEventsGoOnMeanwhile) {
    CompletionSignal signal;
    bool handled = false;
    wxTheApp->CallAfter([&handled] { handled = true; });
    std::thread setter([&signal] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        signal.set();
    });
    EXPECT_EQ(platform::waitDispatchingEvents(&signal, platform::kWaitForever),
              WaitOutcome::Signalled);
    setter.join();
    EXPECT_TRUE(handled);
}

TEST(EventWaitTest, Outcomes) {
    CompletionSignal unset;
    CompletionSignal set(true);
    const struct {
        const char* name;
        platform::WaitHandle handle;
        platform::Milliseconds limit;
        WaitOutcome outcome;
    } cases[] = {
        {"set", &set, platform::kWaitForever, WaitOutcome::Signalled},
        {"set, no time", &set, 0, WaitOutcome::Signalled},
        {"unset", &unset, 30, WaitOutcome::TimedOut},
        {"unset, no time", &unset, 0, WaitOutcome::TimedOut},
        {"no handle", nullptr, 30, WaitOutcome::Failed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::waitDispatchingEvents(c.handle, c.limit), c.outcome) << c.name;
}

// The limit is how long the wait goes without any event, not how long one
// event may take: after an event of 300 ms, a signal 50 ms later is in time.
TEST(EventWaitTest, TheLimitCountsAnewAfterAnEventThatTookLonger) {
    const auto longEvent = std::chrono::milliseconds(300);
    const struct {
        const char* name;
        std::function<void()> event;
    } cases[] = {
        {"busy handler", [&] { std::this_thread::sleep_for(longEvent); }},
        {"modal dialog",
         [&] {
             wxDialog dialog(nullptr, wxID_ANY, "Busy");
             wxTimer closer;
             closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dialog.EndModal(wxID_OK); });
             closer.StartOnce(static_cast<int>(longEvent.count()));
             dialog.ShowModal();
         }},
    };
    for (const auto& c : cases) {
        CompletionSignal signal;
        std::thread setter;
        wxTheApp->CallAfter([&] {
            c.event();
            setter = std::thread([&signal] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                signal.set();
            });
        });
        EXPECT_EQ(platform::waitDispatchingEvents(&signal, 100), WaitOutcome::Signalled) << c.name;
        // The event has run (the wait cannot end before), so the setter exists.
        if (setter.joinable()) setter.join();
    }
}

TEST(EventWaitTest, FailsWithoutAnEventLoop) {
    CompletionSignal unset;
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    wxEventLoopBase::SetActive(nullptr);
    const WaitOutcome outcome = platform::waitDispatchingEvents(&unset, platform::kWaitForever);
    wxEventLoopBase::SetActive(active);
    EXPECT_EQ(outcome, WaitOutcome::Failed);
}

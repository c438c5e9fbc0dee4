// Reading aloud in the main window, against the real speech service.
#include <wx/menu.h>
#include <wx/timer.h>

#include <functional>
#include <optional>

#include "sample_frame.h"
#include "speech_service.h"
#include "speech_service_stub.h"
#include "ui/page_text.h"
#include "ui/speech_probe.h"

namespace {
const char kCountry[] = "Mozilla Foundation";
const char kAct[] = "Mozilla Public License, Version 2.0";

const std::vector<wxString> kIdleMenu = {"Play Audio", "Audio Settings", "Search within Act",
                                         "Select Font Size"};
const std::vector<wxString> kSpeakingMenu = {"Stop Audio", "Audio Settings", "Search within Act",
                                             "Select Font Size"};
}  // namespace

class ReadingAloudTest : public SampleFrameTest {
protected:
    std::vector<wxString> toolsMenu() {
        std::vector<wxString> labels;
        for (wxMenuItem* item : frame->GetMenuBar()->GetMenu(1)->GetMenuItems())
            labels.push_back(item->GetItemLabel());
        return labels;
    }

    void command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->HandleWindowEvent(event);
    }

    // Views the act and returns the first section of its chapter "1." (not ok
    // when there is none).
    wxTreeItemId viewActAndFindFirstSection() {
        choose(kCountry, kAct);
        pressView();
        const wxTreeItemId chapter = childNamed(tree()->GetRootItem(), "1.");
        if (!chapter.IsOk()) return chapter;
        tree()->Expand(chapter);
        wxTreeItemIdValue cookie;
        return tree()->GetFirstChild(chapter, cookie);
    }

    // Shows a page of the given body and waits until it is loaded.
    void showPage(const wxString& title, const wxString& body) {
        page()->SetPage(
            "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>",
            wxString());
        ASSERT_TRUE(guitest::runEventsUntil(
            [&] { return !page()->IsBusy() && page()->GetCurrentTitle() == title; }));
    }

    // What a test does while "Play Audio" runs. Its wait runs inside the
    // command, so all of this comes as events.
    struct Reading {
        std::function<void()> duringPlay;    // when the page's text has come
        std::function<void()> duringSpeech;  // once the service speaks
        std::function<void()> afterPlay;     // as soon as PlayAudio has returned
        // Whether the voice speaks now; by default the service is asked.
        std::function<bool()> speaking = speechtest::serviceIsSpeaking;
    };

    // Chooses "Play Audio" and returns once PlayAudio has returned. A reading
    // that does not end within a minute is stopped and fails the test.
    void readAloud(const Reading& reading) {
        bool returned = false;
        frame->CallAfter([this, &returned, &reading] {
            command(ID_MENU_PLAY_AUDIO);
            returned = true;
            if (reading.afterPlay) reading.afterPlay();
        });
        // Asking the service blocks for a moment: it starts once PlayAudio has
        // the page's text, which would otherwise come late on a busy machine.
        wxTimer poll;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!reading.speaking()) return;
            poll.Stop();
            reading.duringSpeech();
        });
        // Only PlayAudio asks the page for its text.
        auto textCame = [&](wxWebViewEvent& event) {
            event.Skip();
            if (reading.duringPlay) reading.duringPlay();
            if (reading.duringSpeech && !poll.IsRunning()) poll.Start(20);
        };
        page()->Bind(wxEVT_WEBVIEW_SCRIPT_RESULT, textCame);
        wxTimer watchdog;
        watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ADD_FAILURE() << "reading aloud did not end";
            if (frame) command(ID_MENU_PAUSE_AUDIO);
        });
        watchdog.StartOnce(60000);
        EXPECT_TRUE(guitest::runEventsUntil([&] { return returned; }, std::chrono::minutes(2)));
        poll.Stop();
        watchdog.Stop();
        if (frame) page()->Unbind(wxEVT_WEBVIEW_SCRIPT_RESULT, textCame);
    }
};

// A page without text has nothing to say and flips back at once.
TEST_F(ReadingAloudTest, PlayShowsStopAudioUntilThePageHasBeenRead) {
    const struct {
        const char* title;
        const char* body;
    } cases[] = {{"Short", "<p>Section one.</p><p>A short section is read to its end.</p>"},
                 {"Empty", "<p>   </p>"}};
    for (const auto& c : cases) {
        showPage(c.title, c.body);
        std::vector<wxString> whileReading;
        Reading reading;
        reading.duringPlay = [&] { whileReading = toolsMenu(); };
        readAloud(reading);
        EXPECT_EQ(whileReading, kSpeakingMenu) << c.title;
        EXPECT_EQ(toolsMenu(), kIdleMenu) << c.title;
        EXPECT_FALSE(speechtest::serviceIsSpeaking()) << c.title;
    }
}

TEST_F(ReadingAloudTest, StopAudioCutsTheSpeechOff) {
    showPage("Long", wxString::FromUTF8(speechtest::textOfMinutes()));
    std::vector<wxString> whileSpeaking;
    Reading reading;
    reading.duringSpeech = [&] {
        whileSpeaking = toolsMenu();
        command(ID_MENU_PAUSE_AUDIO);
    };
    readAloud(reading);
    EXPECT_EQ(whileSpeaking, kSpeakingMenu);
    EXPECT_EQ(toolsMenu(), kIdleMenu);
    EXPECT_TRUE(speechtest::waitUntilSpeaking(false));
}

TEST_F(ReadingAloudTest, ASectionClickedDuringTheSpeechStopsItAndShowsTheSection) {
    const wxTreeItemId leaf = viewActAndFindFirstSection();
    ASSERT_TRUE(leaf.IsOk());
    showPage("Long", wxString::FromUTF8(speechtest::textOfMinutes()));

    Reading reading;
    reading.duringSpeech = [&] { click(leaf); };
    readAloud(reading);
    EXPECT_EQ(toolsMenu(), kIdleMenu);
    EXPECT_TRUE(speechtest::waitUntilSpeaking(false));
    EXPECT_TRUE(guitest::runEventsUntil([&] {
        return page()->GetCurrentTitle() == wxString("\"Contributor\"");
    })) << page()->GetCurrentTitle();
}

TEST_F(ReadingAloudTest, TheWindowWorksDuringTheSpeechAndAudioSettingsOnlyTells) {
    showPage("Long", wxString::FromUTF8(speechtest::textOfMinutes()));
    bool stillSpeaking = false;
    Reading reading;
    reading.duringSpeech = [&] {
        // A menu command with a message box of its own, while PlayAudio waits.
        command(ID_MENU_AUDIO_SETTING);
        stillSpeaking = speechtest::serviceIsSpeaking();
        // And one of the window's own handlers: choosing a country loads its acts.
        wxCommandEvent choice(wxEVT_COMBOBOX, ID_WXCOMBOCNTRY);
        choice.SetString(kCountry);
        frame->HandleWindowEvent(choice);
        command(ID_MENU_PAUSE_AUDIO);
    };
    readAloud(reading);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].message,
              wxString("Now you can change default \"Audio language\" from "
                       "Windows->Settings->Voice selection"));
    EXPECT_EQ(dialogs.shown()[0].caption, wxString("Statora "));
    EXPECT_EQ(dialogs.shown()[0].style & (wxICON_MASK | wxYES_NO | wxCANCEL | wxOK),
              wxOK | wxICON_NONE);
    EXPECT_TRUE(stillSpeaking);
    EXPECT_NE(actBox()->FindString(kAct), wxNOT_FOUND);
    EXPECT_EQ(toolsMenu(), kIdleMenu);
}

TEST_F(ReadingAloudTest, ClosingDuringTheSpeechStopsItAndTheWaitEndsFirst) {
    for (const bool forced : {false, true}) {
        if (!frame) SetUp();
        showPage("Long", wxString::FromUTF8(speechtest::textOfMinutes()));
        if (!forced) dialogs.answer(wxID_YES);
        bool aliveWhenPlayReturned = false;
        std::vector<wxString> menuWhenPlayReturned;
        Reading reading;
        reading.duringSpeech = [&] { frame->Close(forced); };
        reading.afterPlay = [&] {
            aliveWhenPlayReturned = frame;
            if (frame) menuWhenPlayReturned = toolsMenu();
        };
        readAloud(reading);
        EXPECT_TRUE(aliveWhenPlayReturned) << "forced " << forced;
        EXPECT_EQ(menuWhenPlayReturned, kIdleMenu) << "forced " << forced;
        EXPECT_TRUE(speechtest::waitUntilSpeaking(false)) << "forced " << forced;
        EXPECT_TRUE(guitest::runEventsUntil([this] { return !frame; })) << "forced " << forced;
    }
    EXPECT_EQ(dialogs.shown().size(), 1u);  // the question, when the close could be refused
}

TEST_F(ReadingAloudTest, ThePageTextIsTheTextShownLettersOutsideAsciiIncluded) {
    showPage("Text", wxString::FromUTF8("<pre>Größe „Zitat“ – § 12\n\"quoted\" \\ back</pre>"));
    ui::PageTextRequest request(page());
    EXPECT_EQ(platform::waitDispatchingEvents(&request.done(), 20000),
              platform::WaitOutcome::Signalled);
    EXPECT_EQ(request.text(), wxString::FromUTF8("Größe „Zitat“ – § 12\n\"quoted\" \\ back"));

    ui::PageTextRequest abandoned(page());
    abandoned.abandon();
    EXPECT_TRUE(abandoned.done().isSet());
    // Answers come in order: once a later request has its answer, the abandoned
    // one's has come too, and was not taken.
    ui::PageTextRequest later(page());
    EXPECT_EQ(platform::waitDispatchingEvents(&later.done(), 20000),
              platform::WaitOutcome::Signalled);
    EXPECT_EQ(later.text(), request.text());
    EXPECT_EQ(abandoned.text(), wxString());
}

TEST_F(ReadingAloudTest, WaitOutcomesTouchTheMenuOnlyWhenSignalled) {
    platform::CompletionSignal unset;
    platform::CompletionSignal set(true);
    const struct {
        platform::WaitHandle handle;
        platform::Milliseconds limit;
        platform::WaitOutcome outcome;
        std::vector<wxString> menu;
    } cases[] = {
        {&unset, 20, platform::WaitOutcome::TimedOut, kSpeakingMenu},
        {nullptr, 20, platform::WaitOutcome::Failed, kSpeakingMenu},
        {&set, platform::kWaitForever, platform::WaitOutcome::Signalled, kIdleMenu},
    };
    wxMenu* tools = frame->GetMenuBar()->GetMenu(1);
    for (const auto& c : cases) {
        // The menu as PlayAudio leaves it while the page is spoken.
        if (tools->FindItem(ID_MENU_PLAY_AUDIO)) tools->Delete(ID_MENU_PLAY_AUDIO);
        if (!tools->FindItem(ID_MENU_PAUSE_AUDIO))
            tools->Insert(0, ID_MENU_PAUSE_AUDIO, "Stop Audio");
        EXPECT_EQ(frame->WaitAndPumpMessagesWithTimeout(c.handle, c.limit), c.outcome);
        EXPECT_EQ(toolsMenu(), c.menu);
    }
}

// A service that takes the connection and never answers (one killed while its
// output modules still hold its socket) does not hold the window up either.
TEST_F(ReadingAloudTest, WithoutAServiceThatAnswersThereIsNoVoiceAndPlayDoesNothing) {
    for (const bool stalled : {false, true}) {
        ASSERT_TRUE(guitest::destroyWindow(frame));
        std::optional<speechtest::NoSpeechService> absent;
        std::optional<speechtest::SpeechServiceStub> silent;
        if (stalled)
            silent.emplace(speechtest::SpeechServiceStub::Answers::Nothing);
        else
            absent.emplace();
        SetUp();
        EXPECT_EQ(dialogs.shown().size(), stalled ? 1u : 0u);  // only the first run's question
        for (int id : {ID_MENU_PLAY_AUDIO, ID_MENU_PAUSE_AUDIO}) {
            command(id);
            EXPECT_EQ(toolsMenu(), kIdleMenu) << "stalled " << stalled;
        }
        dialogs.answer(wxID_YES);
        const std::size_t shownBefore = dialogs.shown().size();
        frame->Close(false);
        EXPECT_TRUE(guitest::runEventsUntil([this] { return !frame; })) << "stalled " << stalled;
        EXPECT_EQ(dialogs.shown().size(), shownBefore + 1) << "stalled " << stalled;
        if (silent) {
            EXPECT_EQ(silent->hungUp(), 0);  // the window did not wait for it
        }
    }
}

// A service that answers the voice's set-up and nothing after it: the voice's
// commands never come back, and each way of ending the reading still works.
TEST_F(ReadingAloudTest, WhenTheServiceStallsLaterEveryWayOfStoppingStillWorks) {
    const struct {
        const char* name;
        std::function<void(const wxTreeItemId& leaf)> stop;
        const char* titleAfter;  // null: the window is gone
    } cases[] = {
        {"Stop Audio", [this](const wxTreeItemId&) { command(ID_MENU_PAUSE_AUDIO); }, "Stalled"},
        {"section click", [this](const wxTreeItemId& leaf) { click(leaf); }, "\"Contributor\""},
        {"closing", [this](const wxTreeItemId&) { frame->Close(true); }, nullptr},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(guitest::destroyWindow(frame));
        speechtest::SpeechServiceStub service(speechtest::SpeechServiceStub::Answers::SetUp);
        SetUp();
        const wxTreeItemId leaf = viewActAndFindFirstSection();
        ASSERT_TRUE(leaf.IsOk());
        showPage("Stalled", "<p>Section one. The service never reads this.</p>");

        Reading reading;
        // The voice has handed the text to the service, which keeps still.
        reading.speaking = [&] { return service.unanswered() > 0; };
        reading.duringSpeech = [&] { c.stop(leaf); };
        readAloud(reading);
        if (c.titleAfter != nullptr) {
            EXPECT_EQ(toolsMenu(), kIdleMenu) << c.name;
            EXPECT_TRUE(guitest::runEventsUntil([&] {
                return page()->GetCurrentTitle() == wxString(c.titleAfter);
            })) << c.name
                << ": " << page()->GetCurrentTitle();
        }
        EXPECT_TRUE(guitest::destroyWindow(frame)) << c.name;
        EXPECT_EQ(service.hungUp(), 0) << c.name;
    }
}

// The service goes away while a text waits to be spoken, as a killed one does:
// it only closes its end. The reading ends as if spoken to its end, and the
// next reading starts on a new connection.
TEST_F(ReadingAloudTest, WhenTheServiceGoesAwayTheReadingEndsAndTheNextOneStarts) {
    using Stub = speechtest::SpeechServiceStub;
    ASSERT_TRUE(guitest::destroyWindow(frame));
    std::optional<Stub> service;
    service.emplace(Stub::Answers::Texts);
    SetUp();
    showPage("Gone", "<p>Section one. The service goes away before it reads this.</p>");

    Reading reading;
    reading.speaking = [&] { return service->texts() > 0; };
    reading.duringSpeech = [&] { service.reset(); };
    std::vector<wxString> menuAfter;
    reading.afterPlay = [&] { menuAfter = toolsMenu(); };
    readAloud(reading);
    EXPECT_EQ(menuAfter, kIdleMenu);

    // A service that is there again: the next "Play Audio" reaches it.
    Stub again(Stub::Answers::Texts);
    Reading next;
    next.speaking = [&] { return again.texts() > 0; };
    next.duringSpeech = [&] { command(ID_MENU_PAUSE_AUDIO); };
    readAloud(next);
    EXPECT_EQ(again.texts(), 1);
    EXPECT_EQ(toolsMenu(), kIdleMenu);
    EXPECT_TRUE(guitest::destroyWindow(frame));
}

TEST_F(ReadingAloudTest, StartUpTellsWhenTheSpeechLibraryCannotBeSetUp) {
    ui::probeSpeechPlayback();
    EXPECT_TRUE(dialogs.shown().empty());
    {
        speechtest::ScopedEnv address("SPEECHD_ADDRESS", "carrier_pigeon:loft");
        ui::probeSpeechPlayback();
    }
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].message,
              wxString("Failed to initialize Audio Playback. Please contact developer..."));
    EXPECT_EQ(dialogs.shown()[0].caption, wxString("Statora "));
    EXPECT_TRUE(dialogs.shown()[0].style & wxICON_INFORMATION);
}

// Reading aloud: "Play Audio" speaks the page shown and waits for the end of the
// speech while the window's events go on; "Stop Audio" cuts it off.
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "include/constants.h"
#include "platform/voice.h"
#include "ui/my_frame.h"
#include "ui/page_text.h"

namespace {
// The Tools menu, second on the menu bar.
wxMenu* toolsMenu(wxFrame* frame) {
    wxMenuBar* bar = frame->GetMenuBar();
    return bar != nullptr && bar->GetMenuCount() > 1 ? bar->GetMenu(1) : nullptr;
}

void removeItem(wxMenu* menu, int id) {
    if (menu->FindItem(id) != nullptr) menu->Delete(id);
}
}  // namespace

void MyFrame::PlayAudio(wxCommandEvent&) {
    // Its menu item is gone while a page is read; a command that comes anyway is ignored.
    if (pVoice == nullptr || readingAloud) return;
    readingAloud = true;
    if (wxMenu* tools = toolsMenu(this)) {
        removeItem(tools, ID_MENU_PLAY_AUDIO);
        tools->Insert(0, ID_MENU_PAUSE_AUDIO, strPauseAudioCaption, wxString(), wxITEM_NORMAL);
    }
    pVoice->speak(shownPageText().utf8_string());
    WaitAndPumpMessagesWithTimeout(&pVoice->completion(), platform::kWaitForever);
    readingAloud = false;
    if (destroyWhenReadingEnds) wxFrame::Destroy();
}

void MyFrame::PauseAudio(wxCommandEvent&) { stopSpeaking(); }

void MyFrame::AudioSetting(wxCommandEvent&) {
    wxMessageBox(wxS("Now you can change default \"Audio language\" from Windows->Settings->Voice "
                     "selection"),
                 strappName, wxOK | wxICON_NONE, nullptr);
}

platform::WaitOutcome MyFrame::WaitAndPumpMessagesWithTimeout(
    platform::WaitHandle hWaitHandle, platform::Milliseconds dwMilliseconds) {
    const platform::WaitOutcome outcome =
        platform::waitDispatchingEvents(hWaitHandle, dwMilliseconds);
    if (outcome != platform::WaitOutcome::Signalled) return outcome;
    if (wxMenu* tools = toolsMenu(this)) {
        removeItem(tools, ID_MENU_PAUSE_AUDIO);
        removeItem(tools, ID_MENU_PLAY_AUDIO);
        tools->Insert(0, ID_MENU_PLAY_AUDIO, strPlayAudioCaption, wxString(), wxITEM_NORMAL);
    }
    return outcome;
}

bool MyFrame::Destroy() {
    if (!readingAloud) return wxFrame::Destroy();
    // PlayAudio's wait is on the stack: the speech stops, the wait ends and puts
    // "Play Audio" back, and then the window goes.
    stopSpeaking();
    destroyWhenReadingEnds = true;
    return true;
}

void MyFrame::stopSpeaking() {
    if (pageTextRequest != nullptr) pageTextRequest->abandon();
    if (pVoice != nullptr) pVoice->stop();
}

wxString MyFrame::shownPageText() {
    ui::PageTextRequest request(webView);
    pageTextRequest = &request;
    platform::waitDispatchingEvents(&request.done(), platform::kWaitForever);
    pageTextRequest = nullptr;
    return request.text();
}

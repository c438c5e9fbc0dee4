// Construction of the main window: menus, status bar, controls, layout, bindings.
#include "ui/my_frame.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include "core/page_template.h"
#include "include/constants.h"
#include "platform/voice.h"
#include "ui/act_box.h"
#include "ui/page_finder.h"
#include "ui/repaint_hold.h"
#include "ui/window_font.h"

// The order matters: both lists are loaded before buildControls hands them to the combo boxes,
// controls exist before layOut and bindHandlers use them, and the zoom is set after the first
// layout and paint.
MyFrame::MyFrame()
    : wxFrame(nullptr, wxID_ANY, strappName + wxS(" - V ") + APP_VERSION, wxDefaultPosition,
              wxDefaultSize, wxDEFAULT_FRAME_STYLE) {
    const wxFont font = ui::registerFontAndMakeWindowFont();
    LoadCountriesList();
    LoadDefaultActList();
    buildMenus();
    CreateStatusBar();
    SetStatusText(strstatusBarText, 0);
    buildControls(font);
    // The introductory page is built from the first font name, passed as UTF-8 and turned back
    // into a wxString.
    webView->SetPage(wxString::FromUTF8(core::introductoryPage(strfontname1.utf8_string())),
                     wxString());
    layOut();
    bindHandlers();
    pVoice = nullptr;
    // create() waits a short time on this thread and returns null when the speech service cannot
    // be reached, so pVoice may stay null; release hands the voice to the raw pointer that the
    // destructor deletes.
    pVoice = platform::Voice::create().release();
    Layout();
    Fit();
    Refresh(true, nullptr);
    Update();
    webView->SetZoom(getFontForWebView());
    webView->SetZoomType(wxWEBVIEW_ZOOM_TYPE_LAYOUT);
    placeOnDisplay();
}

// Deleting a pVoice left null when no speech service answered does nothing.
MyFrame::~MyFrame() { delete pVoice; }

void MyFrame::buildMenus() {
    auto* help = new wxMenu;
    // With wxID_ABOUT and an empty label, wx uses its stock About label.
    help->Append(wxID_ABOUT, wxString(), wxString(), wxITEM_NORMAL);
    help->Append(ID_CHK_FOR_UPDATE, wxS("&Check for Software Updates"), wxString(), wxITEM_NORMAL);
    help->Append(ID_CHK_FOR_DATABASE_UPDATE, wxS("Check for &Act/Law Updates"), wxString(),
                 wxITEM_NORMAL);
    help->Append(wxID_ANY, wxString(), wxString(), wxITEM_SEPARATOR);
    help->Append(ID_VIEW_ANDROID_APPS, strAndroidApps, wxString(), wxITEM_NORMAL);
    help->Append(ID_VIEW_IOS_APPS, striOSApps, wxString(), wxITEM_NORMAL);

    auto* tools = new wxMenu;
    tools->Append(ID_MENU_PLAY_AUDIO, strPlayAudioCaption, wxString(), wxITEM_NORMAL);
    tools->Append(ID_MENU_AUDIO_SETTING, strAudioSettings, wxString(), wxITEM_NORMAL);
    tools->Append(ID_MENU_SEARCH_ACT, strSearchAct, wxString(), wxITEM_NORMAL);
    tools->Append(ID_MENU_FONT_SIZE, strFontSize, wxString(), wxITEM_NORMAL);

    auto* bar = new wxMenuBar;
    bar->Append(help, wxS("&Help"));
    bar->Append(tools, wxS("&Tools"));
    SetMenuBar(bar);
}

void MyFrame::buildControls(const wxFont& font) {
    ListBoxCntry =
        new wxComboBox(this, ID_WXCOMBOCNTRY, wxString(), wxDefaultPosition, wxDefaultSize,
                       strCountries, wxCB_READONLY | wxCB_SORT | wxTE_PROCESS_ENTER);
    // The country box completes typed text from the same list that fills it.
    ListBoxCntry->AutoComplete(strCountries);
    ListBoxCntry->SetFont(font);

    ListBoxActs = new ui::ActBox(this, wxID_ANY, strActsList, wxCB_SORT | wxTE_PROCESS_ENTER);
    // Completion draws on the list prepared by sortLowerCaseActList rather than on strActsList
    // itself.
    ListBoxActs->AutoComplete(sortLowerCaseActList(strActsList));
    ListBoxActs->SetFont(font);

    ok_button =
        new wxButton(this, ID_VIEWACT, strViewButtonCaption, wxDefaultPosition, wxDefaultSize, 0);
    ok_button->SetFont(font);

    searchIndividiualSections = new wxSearchCtrl(
        this, ID_SEARCH_IND_SEC, wxS("Search within Section"), wxDefaultPosition, wxDefaultSize, 0);
    searchIndividiualSections->SetFont(font);

    listTreeView = new wxTreeCtrl(this, ID_TREEVIEWCTRL, wxDefaultPosition, wxSize(200, 100),
                                  wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);
    // Mouse events do not travel up to the parent, so the tree's left presses must be connected on
    // the tree itself to reach toggle_item_onclick on this frame.
    listTreeView->Connect(ID_TREEVIEWCTRL, wxEVT_LEFT_DOWN,
                          wxMouseEventHandler(MyFrame::toggle_item_onclick), nullptr, this);
    listTreeView->SetFont(font);

    webView = wxWebView::New(this, wxID_ANY, wxWebViewDefaultURLStr, wxDefaultPosition,
                             wxDefaultSize, wxWebViewBackendDefault, 0);
    webView->SetFont(font);
    // Both helpers work on the web view, so they can be made only once it exists.
    pageFinder = std::make_unique<ui::PageFinder>(webView);
    repaintHold = std::make_unique<ui::RepaintHold>(this, webView);
}

void MyFrame::layOut() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    auto* pageColumn = new wxBoxSizer(wxVERTICAL);

    row1->Add(ListBoxCntry, 1, wxLEFT, 5);
    // The act box takes six parts of the row's spare width to the country box's one; the button
    // keeps its own width.
    row1->Add(ListBoxActs, 6, wxEXPAND | wxLEFT, 5);
    row1->Add(ok_button, 0, wxLEFT, 5);

    pageColumn->Add(searchIndividiualSections, 0, wxEXPAND | wxRIGHT | wxBOTTOM, 2);
    pageColumn->Add(webView, 1, wxEXPAND | wxRIGHT, 2);

    row2->Add(listTreeView, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    row2->Add(pageColumn, 2, wxEXPAND | wxRIGHT, 2);

    // The first row keeps its own height, and the second row takes all the frame's extra height.
    top->Add(row1, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    top->Add(row2, 2, wxEXPAND | wxALL, 3);
    // Besides setting the sizer, this sizes the frame to fit it and makes that its minimum size.
    SetSizerAndFit(top);
}

void MyFrame::bindHandlers() {
    Bind(wxEVT_MENU, &MyFrame::OnViewAndroidAppsClicked, this, ID_VIEW_ANDROID_APPS);
    Bind(wxEVT_MENU, &MyFrame::OnViewIosAppsClicked, this, ID_VIEW_IOS_APPS);
    Bind(wxEVT_MENU, &MyFrame::CheckForUpdates, this, ID_CHK_FOR_UPDATE);
    Bind(wxEVT_MENU, &MyFrame::CheckForDBUpdate, this, ID_CHK_FOR_DATABASE_UPDATE);
    Bind(wxEVT_MENU, &MyFrame::PlayAudio, this, ID_MENU_PLAY_AUDIO);
    Bind(wxEVT_MENU, &MyFrame::AudioSetting, this, ID_MENU_AUDIO_SETTING);
    Bind(wxEVT_MENU, &MyFrame::PauseAudio, this, ID_MENU_PAUSE_AUDIO);
    Bind(wxEVT_MENU, &MyFrame::SearchWithinAct, this, ID_MENU_SEARCH_ACT);
    Bind(wxEVT_MENU, &MyFrame::SelectFontSize, this, ID_MENU_FONT_SIZE);
    Bind(wxEVT_MENU, &MyFrame::OnAbout, this, wxID_ABOUT);
    Bind(wxEVT_CLOSE_WINDOW, &MyFrame::OnClose, this);
    // Bound on the frame with no ID, these take text, Enter and selection events from both combo
    // boxes, the search field's text too, and clicks of every button, so each handler must tell
    // its sources apart.
    Bind(wxEVT_TEXT, &MyFrame::OnComboBoxUpdate, this);
    Bind(wxEVT_TEXT_ENTER, &MyFrame::OnComboBoxUpdate, this);
    Bind(wxEVT_COMBOBOX, &MyFrame::OnComboBoxUpdate, this);
    Bind(wxEVT_BUTTON, &MyFrame::ButtonViewActClicked, this);
    Bind(wxEVT_TEXT_COPY, &MyFrame::CopyClicked, this);
    Bind(wxEVT_SEARCH, &MyFrame::onSearch, this);
    // Binding to the view's ID lets only this web view's events reach the handlers below.
    const int page = webView->GetId();
    Bind(wxEVT_WEBVIEW_NAVIGATING, &MyFrame::OnNavigationRequest, this, page);
    Bind(wxEVT_WEBVIEW_NAVIGATED, &MyFrame::OnNavigationComplete, this, page);
    Bind(wxEVT_WEBVIEW_LOADED, &MyFrame::OnDocumentLoaded, this, page);
    Bind(wxEVT_WEBVIEW_ERROR, &MyFrame::OnError, this, page);
    Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, &MyFrame::OnScriptMessage, this, page);
}

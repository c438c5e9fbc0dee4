// The main window: the controls, the selection state, and as members the
// database operations, the byte-string helpers and the preparation tools (thin
// adapters over core, converting between toolkit strings and UTF-8 bytes).
#pragma once

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/srchctrl.h>
#include <wx/treectrl.h>
#include <wx/webview.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/connection_cache.h"
#include "platform/event_wait.h"
#include "ui/stored_names.h"

namespace platform {
class Voice;
}
namespace updates {
class WebRequestEvent;
}
namespace ui {
class PageFinder;
class RepaintHold;
class PageTextRequest;
}  // namespace ui

// Window ids of the main window.
enum : unsigned {
    ID_WXCOMBOCNTRY = 3,
    ID_VIEWACT = 4,
    ID_TREEVIEWCTRL = 5,
    ID_CHK_FOR_UPDATE = 7,
    ID_SEARCH_IND_SEC = 8,
    ID_MENU_PLAY_AUDIO = 11,
    ID_MENU_SEARCH_ACT = 12,
    ID_MENU_FONT_SIZE = 13,
    ID_MENU_PAUSE_AUDIO = 14,
    ID_CHK_FOR_DATABASE_UPDATE = 16,
    ID_VIEW_ANDROID_APPS = 17,
    ID_VIEW_IOS_APPS = 18,
    ID_MENU_AUDIO_SETTING = 19,
};

class MyFrame : public wxFrame {
public:
    MyFrame();
    ~MyFrame() override;

    virtual void OnClose(wxCloseEvent& event);

    // Byte-string helpers.
    std::string escape(const std::string& s);
    std::vector<std::string> split(const std::string& str, const std::string& delim);
    std::vector<std::string> explode(const std::string& str, const char& ch);
    std::string& ltrim(std::string& s);
    std::string& rtrim(std::string& s);
    std::string& trim(std::string& s);
    int getIndex(std::string str, std::string K);
    bool in_array(const std::string& value, const std::vector<std::string>& array);
    std::string toUtf8(const std::u16string& str);

    // The law database: file, keys and catalogue.
    wxString GetAddDataDBNameWithPath();
    wxString GetAddDataJSONFileNameWithPath();
    std::string getDefaultLawName();
    std::string GetMasterDBNameInApp(wxString strCntry, wxString strLaw);
    wxString GetMasterTableName(wxString strCntry, wxString strLaw);
    void LoadActList(wxString strCntry);
    void LoadCountriesList();
    std::string getFontSize();
    wxWebViewZoom getFontForWebView();
    void updateFontSize(std::string strFontSize);

    // Act structure, database version and update statements.
    std::vector<std::string> GetUIFancyAdapter(wxString strTableName);
    wxString GetUIMap(wxString strTableName);
    int getCurrentDBVersion();
    int executeUpgradeDBScripts(std::string strquery);
    void updateCurrentDBVersion(int i);
    void deleteStatoraWindowsDesktop();

    // Content preparation tools (no menu or button reaches them).
    void displayDBNameInApp();
    void encryptMasterTableForUSCodes(std::string strTableName, std::string DBNNN);
    void decryptMasterTable(std::string strTableName, std::string DBNNN);
    void encryptMasterTable(std::string strTableName, std::string DBNNN);
    void decryptUICase(std::string strTableName, std::string DBNNN);
    void encryptUICase(std::string strTableName, std::string DBNNN);
    void decryptFancyAdapter(std::string strTableName, std::string DBNNN);
    void encryptFancyAdapter(std::string strTableName, std::string DBNNN);
    void decryptUIMap(std::string strTableName, std::string DBNNN);
    void encryptUIMap(std::string strTableName, std::string DBNNN);
    void encryptDBInfoTable();
    void encryptDBNameInApp();
    void decryptAllTables();
    void encryptAllTables();
    void encryptAllTablesForUSCodes();

    // The View step, the chapter tree and the section page.
    void ButtonViewActClicked(wxCommandEvent& event);
    void toggle_item_onclick(wxMouseEvent& event);
    void OnItemActivated(wxTreeEvent& event);
    void updateUICase(std::vector<std::string> strUIFancyAdapter, std::vector<std::string> strUIMap,
                      wxString strTableName);
    void UpdateWebView(int SrNo, int iQuerySrNoDirectly, wxString strSearchTxt);

    // Find in page and search within the act.
    void onSearch(wxCommandEvent& event);
    void SearchWithinAct(wxCommandEvent& event);

    // Font size and About.
    void SelectFontSize(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);

    // Reading aloud.
    void PlayAudio(wxCommandEvent& event);
    void PauseAudio(wxCommandEvent& event);
    void AudioSetting(wxCommandEvent& event);
    // Dispatches the window's events until the signal is set (then "Play Audio"
    // is put back at the top of the Tools menu), the time runs out, or waiting fails.
    platform::WaitOutcome WaitAndPumpMessagesWithTimeout(platform::WaitHandle hWaitHandle,
                                                         platform::Milliseconds dwMilliseconds);
    // While a page is read aloud the window goes only after the speech has been
    // stopped and the wait of PlayAudio has ended.
    bool Destroy() override;

    // The update client.
    void CheckForDBUpdate(wxCommandEvent& event);
    void CheckForUpdates(wxCommandEvent& event);
    void CheckForUpdateOnLaunch(int iShowOnlyUpdateAvailableDialog);
    void CheckForDBVersion();

    // Window handlers.
    void OnComboBoxUpdate(wxCommandEvent& event);
    void CopyClicked(wxCommandEvent& event);
    void OnViewAndroidAppsClicked(wxCommandEvent& event);
    void OnViewIosAppsClicked(wxCommandEvent& event);
    wxArrayString sortLowerCaseActList(wxArrayString inputArr);
    void LoadDefaultActList();
    void OnExit(wxCommandEvent& event);
    void OnNavigationRequest(wxWebViewEvent& event);
    void OnNavigationComplete(wxWebViewEvent& event);
    void OnDocumentLoaded(wxWebViewEvent& event);
    void OnError(wxWebViewEvent& event);
    void OnScriptMessage(wxWebViewEvent& event);

private:
    void buildMenus();
    void buildControls(const wxFont& font);
    void layOut();
    void placeOnDisplay();
    void bindHandlers();

    std::string dbPath();
    std::string actKeyOfSelection();
    // The viewed act's key, read from the catalogue with its table name when the
    // act is viewed and kept with it (each section click would otherwise scan the
    // catalogue again); forgotten when an update changes the database, and read
    // again at the next need.
    std::optional<std::string> viewedActKey;
    // The database version, or nothing when it cannot be read (a message then
    // tells why: no update is offered on a version that is not known).
    std::optional<int> knownDBVersion();
    // The stored bytes of a country or act name as shown: those of the viewed
    // act for the selection, else those of the list entry.
    std::string storedCountry(const wxString& name);
    std::string storedAct(const wxString& name);
    // Stops reading aloud (speaks a single blank, purging the queue, and gives
    // up a page text still awaited); nothing without a voice.
    void stopSpeaking();
    // The text shown in the page view, waited for while events go on.
    wxString shownPageText();

    // Replies of the update server, each to the request that its starter made.
    void OnCheckDBVersionResponse(updates::WebRequestEvent& event);
    void OnDBScriptResponse(updates::WebRequestEvent& event, int iDBVersionOnServer);
    void OnSoftwareVersionResponse(updates::WebRequestEvent& event,
                                   int iShowOnlyUpdateAvailableDialog);
    void OnDBVersionQueryResponse(updates::WebRequestEvent& event);

    // The law database's connections stay open while the window lives: opening
    // one reads the whole schema, which for thousands of acts costs more than
    // any step of the window (see core/connection_cache.h).
    core::ConnectionCache connections;
    platform::Voice* pVoice = nullptr;
    wxString strCountrySelected;
    wxString strActSelected;
    wxSearchCtrl* searchIndividiualSections = nullptr;
    wxWebView* webView = nullptr;
    wxArrayString strCountries;
    wxArrayString strActsList;
    wxString strTableName;
    // The country and act lists as read, and the stored names of the viewed act.
    ui::StoredNames countryNames;
    ui::StoredNames actNames;
    std::string countrySelectedStored;
    std::string actSelectedStored;
    wxComboBox* ListBoxActs = nullptr;
    wxComboBox* ListBoxCntry = nullptr;
    wxButton* ok_button = nullptr;
    wxTreeCtrl* listTreeView = nullptr;
    // Find in the page with the reader's semantics (see page_finder.h).
    std::unique_ptr<ui::PageFinder> pageFinder;
    // Holds the window's next frame while the page view starts a new page.
    std::unique_ptr<ui::RepaintHold> repaintHold;
    // Reading aloud: PlayAudio is on the stack; the window is to go when it returns;
    // the page text it is waiting for.
    bool readingAloud = false;
    bool destroyWhenReadingEnds = false;
    ui::PageTextRequest* pageTextRequest = nullptr;
};

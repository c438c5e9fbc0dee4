// The law database operations of the main window: adapters over core that
// convert between toolkit strings and the database's UTF-8 bytes.
#include <wx/stdpaths.h>

#include <cstring>
#include <string>

#include "core/act_structure.h"
#include "core/catalogue.h"
#include "core/database_version.h"
#include "core/font_size_setting.h"
#include "core/law_keys.h"
#include "include/constants.h"
#include "ui/act_box.h"
#include "ui/installation.h"
#include "ui/my_frame.h"
#include "ui/stored_text.h"

namespace {
// Converts a toolkit string to the UTF-8 bytes that the core functions take and the database
// stores.
std::string utf8(const wxString& text) { return text.utf8_string(); }
}  // namespace

std::string MyFrame::dbPath() { return utf8(GetAddDataDBNameWithPath()); }

// When nothing is cached, the key is derived from the catalogue entry of the selected country and
// act under the installation's law name. Later calls return the cached key until
// executeUpgradeDBScripts or a script update resets it.
std::string MyFrame::actKeyOfSelection() {
    if (!viewedActKey)
        viewedActKey = core::deriveActKey(
            GetMasterDBNameInApp(strCountrySelected, strActSelected), getDefaultLawName());
    return *viewedActKey;
}

// The database file lives in the user's data folder. Nothing here checks that the file exists.
wxString MyFrame::GetAddDataDBNameWithPath() {
    return wxStandardPaths::Get().GetUserDataDir() + wxFILE_SEP_PATH + DBName;
}

// The trailing separator lets callers append a file name directly.
wxString MyFrame::GetAddDataJSONFileNameWithPath() {
    return wxStandardPaths::Get().GetUserDataDir() + wxFILE_SEP_PATH + wxS("JSON") +
           wxFILE_SEP_PATH;
}

// The installation settings are read again on every call, so each database operation uses the
// current law name.
std::string MyFrame::getDefaultLawName() {
    return core::getDefaultLawName(ui::installationSettings());
}

std::string MyFrame::storedCountry(const wxString& name) {
    return name == strCountrySelected ? countrySelectedStored : countryNames.storedAs(name);
}

std::string MyFrame::storedAct(const wxString& name) {
    return name == strActSelected ? actSelectedStored : actNames.storedAs(name);
}

// The lookup goes through storedCountry and storedAct, so the catalogue is matched on the stored
// bytes rather than on the shown text.
std::string MyFrame::GetMasterDBNameInApp(wxString strCntry, wxString strLaw) {
    return core::GetMasterDBNameInApp(dbPath(), getDefaultLawName(), storedCountry(strCntry),
                                      storedAct(strLaw));
}

wxString MyFrame::GetMasterTableName(wxString strCntry, wxString strLaw) {
    return ui::fromStoredText(core::GetMasterTableName(dbPath(), getDefaultLawName(),
                                                       storedCountry(strCntry), storedAct(strLaw)));
}

// The stored names are assigned before shown() is read, so strCountries always mirrors the list
// just loaded.
void MyFrame::LoadCountriesList() {
    countryNames.assign(core::LoadCountriesList(dbPath(), getDefaultLawName()));
    strCountries = countryNames.shown();
}

// The country is resolved to its stored bytes before the query, using countryNames; actNames is
// replaced only after the query returns.
void MyFrame::LoadActList(wxString strCntry) {
    actNames.assign(core::LoadActList(dbPath(), getDefaultLawName(), storedCountry(strCntry)));
    strActsList = actNames.shown();
    // In one batch: one by one, thousands of acts took seconds.
    static_cast<ui::ActBox*>(ListBoxActs)->replaceEntries(strActsList);
}

std::string MyFrame::getFontSize() { return core::getFontSize(dbPath()); }

// Core maps the stored size string to a zoom level, and that number is cast to the toolkit's zoom
// enum.
wxWebViewZoom MyFrame::getFontForWebView() {
    return static_cast<wxWebViewZoom>(core::zoomForFontSize(getFontSize()));
}

void MyFrame::updateFontSize(std::string strFontSize) {
    core::updateFontSize(dbPath(), strFontSize);
}

// Reading the key from the cache means a section click does not scan the catalogue again.
std::vector<std::string> MyFrame::GetUIFancyAdapter(wxString strTableName) {
    const std::string actKey = actKeyOfSelection();
    return core::GetUIFancyAdapter(dbPath(), utf8(strTableName), actKey);
}

wxString MyFrame::GetUIMap(wxString strTableName) {
    const std::string actKey = actKeyOfSelection();
    return ui::fromStoredText(core::GetUIMap(dbPath(), utf8(strTableName), actKey));
}

int MyFrame::getCurrentDBVersion() { return core::getCurrentDBVersion(dbPath()); }

// The key is forgotten before the statements run, so even a partly applied script leads to a fresh
// lookup at the next use.
int MyFrame::executeUpgradeDBScripts(std::string strquery) {
    viewedActKey.reset();
    return core::executeUpgradeDBScripts(dbPath(), strquery);
}

void MyFrame::updateCurrentDBVersion(int i) { core::updateCurrentDBVersion(dbPath(), i); }

void MyFrame::deleteStatoraWindowsDesktop() { core::deleteStatoraWindowsDesktop(dbPath()); }

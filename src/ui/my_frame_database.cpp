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
#include "ui/installation.h"
#include "ui/my_frame.h"

namespace {
std::string utf8(const wxString& text) { return text.utf8_string(); }
// ASCII widens byte for byte in every locale; other text goes through the
// locale's conversion.
wxString fromLocale(const std::string& bytes) {
    std::wstring wide(std::strlen(bytes.c_str()), L'\0');
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80) return wxString(bytes.c_str(), wxConvLibc);
        wide[i] = c;
    }
    return wxString(wide);
}
}  // namespace

std::string MyFrame::dbPath() { return utf8(GetAddDataDBNameWithPath()); }

std::string MyFrame::actKeyOfSelection() {
    const std::string keyValue = GetMasterDBNameInApp(strCountrySelected, strActSelected);
    return core::deriveActKey(keyValue, getDefaultLawName());
}

wxString MyFrame::GetAddDataDBNameWithPath() {
    return wxStandardPaths::Get().GetUserDataDir() + wxFILE_SEP_PATH + DBName;
}

wxString MyFrame::GetAddDataJSONFileNameWithPath() {
    return wxStandardPaths::Get().GetUserDataDir() + wxFILE_SEP_PATH + wxS("JSON") +
           wxFILE_SEP_PATH;
}

std::string MyFrame::getDefaultLawName() {
    return core::getDefaultLawName(ui::installationSettings());
}

std::string MyFrame::GetMasterDBNameInApp(wxString strCntry, wxString strLaw) {
    return core::GetMasterDBNameInApp(dbPath(), getDefaultLawName(), utf8(strCntry), utf8(strLaw));
}

wxString MyFrame::GetMasterTableName(wxString strCntry, wxString strLaw) {
    return fromLocale(
        core::GetMasterTableName(dbPath(), getDefaultLawName(), utf8(strCntry), utf8(strLaw)));
}

void MyFrame::LoadCountriesList() {
    strCountries.Clear();
    for (const std::string& country : core::LoadCountriesList(dbPath(), getDefaultLawName()))
        strCountries.Add(fromLocale(country));
}

void MyFrame::LoadActList(wxString strCntry) {
    strActsList.Clear();
    for (const std::string& act : core::LoadActList(dbPath(), getDefaultLawName(), utf8(strCntry)))
        strActsList.Add(fromLocale(act));
    ListBoxActs->Clear();
    ListBoxActs->Append(strActsList);
}

std::string MyFrame::getFontSize() { return core::getFontSize(dbPath()); }

wxWebViewZoom MyFrame::getFontForWebView() {
    return static_cast<wxWebViewZoom>(core::zoomForFontSize(getFontSize()));
}

void MyFrame::updateFontSize(std::string strFontSize) {
    core::updateFontSize(dbPath(), strFontSize);
}

std::vector<std::string> MyFrame::GetUIFancyAdapter(wxString strTableName) {
    const std::string actKey = actKeyOfSelection();
    return core::GetUIFancyAdapter(dbPath(), utf8(strTableName), actKey);
}

wxString MyFrame::GetUIMap(wxString strTableName) {
    const std::string actKey = actKeyOfSelection();
    return fromLocale(core::GetUIMap(dbPath(), utf8(strTableName), actKey));
}

int MyFrame::getCurrentDBVersion() { return core::getCurrentDBVersion(dbPath()); }

int MyFrame::executeUpgradeDBScripts(std::string strquery) {
    return core::executeUpgradeDBScripts(dbPath(), strquery);
}

void MyFrame::updateCurrentDBVersion(int i) { core::updateCurrentDBVersion(dbPath(), i); }

void MyFrame::deleteStatoraWindowsDesktop() { core::deleteStatoraWindowsDesktop(dbPath()); }

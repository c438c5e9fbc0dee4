// What every item of the chapter tree carries: its label and its UICase row number.
#pragma once

#include <wx/string.h>
#include <wx/treebase.h>

class MyTreeItemData : public wxTreeItemData {
public:
    MyTreeItemData(const wxString& desc, const int nodeID) : m_desc(desc), m_nodeID(nodeID) {}

    const wxString& GetDesc() const { return m_desc; }
    int GetnodeID() const { return m_nodeID; }

private:
    wxString m_desc;
    int m_nodeID;
};

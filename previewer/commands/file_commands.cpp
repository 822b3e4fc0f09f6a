/*
 * Brings scenes into the frame from the file dialog, the Open Recent submenu or a drop, all of
 * which end in OpenScene. OpenScene settles the path, stores it, gives it to the frame, reloads
 * the view and then puts it on the recent list. That list is read from the settings each time it
 * is needed, and the submenu is rebuilt from it, so a menu item's place stands for an index into
 * the list.
 */
#include "file_commands.h"

#include "command_ids.h"
#include "display_text.h"
#include "main_frame.h"
#include "recent_files.h"
#include "string_table.h"
#include "screenshot.h"
#include "settings_store.h"
#include "standard_error.h"

#include <wx/filedlg.h>
#include <wx/menu.h>

#include <filesystem>
#include <system_error>

namespace pelorinpr {
namespace {

bool FileExists(const std::string& path) {
    std::error_code error;
    // With the error code nothing is thrown: a path that cannot be examined counts as missing, and
    // so does a folder.
    return std::filesystem::is_regular_file(path, error);
}

// Where an external reload reads the path it names.
void StoreScenePath(const std::string& path) {
    // A failed write is only told; OpenScene still shows the scene.
    if (!WriteSetting(Setting::ScenePath, path)) {
        TellOnStandardError("cannot store the scene path " + path + " in the settings hive");
    }
}

void OnFileOpen(CMainFrame& frame) {
    const std::filesystem::path current = frame.m_wndView.ScenePath();
    wxFileDialog dialog(&frame, "Open", wxString::FromUTF8(current.parent_path().string()), wxEmptyString,
                        kSceneFileWildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK) OpenScene(frame, dialog.GetPath().utf8_string());
}

void OnRecentFile(CMainFrame& frame, int index) {
    const std::vector<std::string> files = ReadRecentFiles();
    // The list is read anew and may be shorter than when the menu was filled: with 3 files stored,
    // index 3 opens nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= files.size()) return;
    const std::string path = files[static_cast<std::size_t>(index)];
    if (!FileExists(path)) {
        frame.SetStatusText(wxString::Format(kStatusRecentFileGone, DisplayText(path)));
        // Filling the menu again also drops the missing file from the stored list.
        FillRecentFilesMenu(frame);
        return;
    }
    OpenScene(frame, path);
}

}  // namespace

void InstallFileCommands(CMainFrame& frame) {
    frame.Bind(wxEVT_MENU, [&frame](wxCommandEvent&) { OnFileOpen(frame); }, WxId(ID_FILE_OPEN));
    // The range includes both ends, hence the - 1; subtracting the first id gives the list index
    // from 0.
    frame.Bind(
        wxEVT_MENU, [&frame](wxCommandEvent& event) { OnRecentFile(frame, event.GetId() - kWxRecentFileFirst); },
        kWxRecentFileFirst, kWxRecentFileFirst + static_cast<int>(kMaxRecentFiles) - 1);
    frame.Bind(wxEVT_MENU, [&frame](wxCommandEvent&) { SaveScreenshotAs(frame); }, WxId(ID_FILE_SAVE_SCREENSHOT));
    frame.SetDropTarget(new CSceneDropTarget(frame));
    FillRecentFilesMenu(frame);
}

void OpenScene(CMainFrame& frame, const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // "/a/b/../c.x3d" becomes "/a/c.x3d" by text alone, without resolving links. If no absolute
    // path can be made, the path stays as given.
    const std::string scene = error ? path : absolute.lexically_normal().string();
    StoreScenePath(scene);
    // ReloadScene takes no path, so the frame must have the new one first.
    frame.SetScenePath(scene);
    frame.m_wndView.ReloadScene();
    WriteRecentFiles(WithRecentFile(ReadRecentFiles(), scene));
    FillRecentFilesMenu(frame);
}

void FillRecentFilesMenu(CMainFrame& frame) {
    const std::vector<std::string> stored = ReadRecentFiles();
    const std::vector<std::string> files = WithoutMissingFiles(stored, FileExists);
    if (files != stored) WriteRecentFiles(files);
    wxMenuItem* item = frame.GetMenuBar()->FindItem(kRecentFilesMenuId);
    wxMenu* menu = item->GetSubMenu();
    while (menu->GetMenuItemCount() > 0) menu->Destroy(menu->FindItemByPosition(0));
    for (std::size_t i = 0; i < files.size(); ++i) {
        wxString path = wxString::FromUTF8(files[i]);
        // A path's own '&' is no mnemonic.
        path.Replace("&", "&&");
        // The path is joined on after formatting, so a '%' in it is not read as a format. The
        // second file "/a/R&D.x3d" gives "&2 /a/R&&D.x3d".
        menu->Append(kWxRecentFileFirst + static_cast<int>(i), wxString::Format("&%zu ", i + 1) + path);
    }
    item->Enable(!files.empty());
}

bool CSceneDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) {
    if (files.empty()) return false;
    OpenScene(m_frame, files[0].utf8_string());
    return true;
}

}  // namespace pelorinpr

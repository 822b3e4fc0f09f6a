#pragma once
// The File menu's commands that bring a picture out or a scene in: Open...,
// Open Recent, Save Screenshot..., and files dropped on the window. A scene
// opened any of these ways goes in as an external reload naming it would:
// the hive's scene path, the title, the view and the watch for changes all
// follow it, and it heads the recent files.

#include <wx/dnd.h>

#include <string>

namespace pelorinpr {

class CMainFrame;

// The file dialog's choice of files.
inline constexpr const char* kSceneFileWildcard =
    "X3D and VRML scenes (*.x3d;*.x3dz;*.x3dv;*.x3dvz;*.wrl;*.wrz;*.gz)|*.x3d;*.x3dz;*.x3dv;*.x3dvz;*.wrl;*.wrz;*.gz|"
    "All files (*)|*";

// Binds the commands to the frame, takes drops on it and fills Open Recent.
void InstallFileCommands(CMainFrame& frame);
// Shows the scene at `path` in the frame.
void OpenScene(CMainFrame& frame, const std::string& path);
// Open Recent as the hive holds it, files gone missing left out for good.
void FillRecentFilesMenu(CMainFrame& frame);

// Opens the first file dropped on the frame.
class CSceneDropTarget : public wxFileDropTarget {
public:
    explicit CSceneDropTarget(CMainFrame& frame) : m_frame(frame) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

private:
    CMainFrame& m_frame;
};

}  // namespace pelorinpr

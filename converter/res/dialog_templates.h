#pragma once
// The dialog layouts: controls in template order (which is also the tab
// order), positions and sizes in dialog units.

#include <span>

namespace brasswing::res {

enum class ControlKind {
    Label,          // left aligned, '&' marks a mnemonic
    LabelNoPrefix,  // left aligned, '&' shown as is
    Edit,           // single line, bordered, scrolls horizontally
    CheckBox,
    PushButton,
    DefaultPushButton,
    ProgressBar,
    Icon,           // shows icon resource `icon`
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* text;
    int x, y, cx, cy;
    int icon = 0;
};

struct DialogTemplate {
    int id;
    const char* caption;
    int cx, cy;
    int pointSize;
    // Shown in the taskbar although it is a dialog.
    bool appWindow;
    std::span<const ControlTemplate> controls;
};

// nullptr for an unknown id.
const DialogTemplate* FindDialogTemplate(int id);

}  // namespace brasswing::res

/*
 * Holds the dialog layouts as compile-time tables and finds one by its id. Each dialog entry
 * refers to a separate control array through a span, so the arrays must precede kDialogs and
 * outlive it. Being constants at namespace scope, they do.
 */
#include "dialog_templates.h"

#include "resource.h"

#include <array>

namespace brasswing::res {
namespace {

using enum ControlKind;

// Array order matters: Cancel precedes Proceed! in the tab order although it is placed lower, at y
// 123 against 50.
constexpr std::array kBatchControls{
    ControlTemplate{kIdStatic, Label, "Please provide path. All x3d files in this folder will get converted", 15, 17, 253, 8},
    ControlTemplate{kFolderEdit, Edit, "", 14, 33, 431, 14},
    ControlTemplate{kRecurseCheck, CheckBox, "Recurse Into Sub Directories", 14, 52, 111, 10},
    ControlTemplate{kIdCancel, PushButton, "Cancel", 211, 123, 50, 14},
    ControlTemplate{kProceedButton, PushButton, "Proceed!", 130, 50, 239, 14},
    ControlTemplate{kProgressBar, ProgressBar, "", 15, 105, 432, 14},
    ControlTemplate{kIdStatic, Label, "Processing:", 11, 74, 89, 8},
    ControlTemplate{kCurrentFileText, Label, "", 17, 89, 431, 8},
    ControlTemplate{kConfigureButton, PushButton, "Configure", 388, 50, 57, 14},
};

// kCompilerPathEdit has the same number as kFolderEdit, 1000, so a control id identifies a control
// only within its dialog.
constexpr std::array kConfigControls{
    ControlTemplate{kIdOk, DefaultPushButton, "OK", 147, 50, 50, 14},
    ControlTemplate{kCompilerPathEdit, Edit, "", 15, 28, 333, 14},
    ControlTemplate{kIdStatic, Label,
                    "Please provide the Full Path to the Swf Compiler ( c:/ ... /bin/mxmlc.exe )", 17, 14, 299, 8},
};

// Only the icon entry sets the last field; the others keep its default of 0.
constexpr std::array kAboutControls{
    ControlTemplate{kIdStatic, Icon, "", 11, 17, 20, 20, kIconMain},
    ControlTemplate{kIdStatic, LabelNoPrefix, "Brasswing Version 1.0", 40, 10, 119, 8},
    ControlTemplate{kIdOk, DefaultPushButton, "OK", 178, 7, 50, 16},
};

constexpr std::array kDialogs{
    DialogTemplate{kDialogBatch, "Brasswing", 462, 151, 8, true, kBatchControls},
    DialogTemplate{kDialogConfig, "Brasswing Configuration", 364, 76, 8, false, kConfigControls},
    DialogTemplate{kDialogAbout, "About Brasswing", 235, 55, 8, false, kAboutControls},
};

}  // namespace

const DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate& dialog : kDialogs) {
        // The pointer refers to the static table, so the caller must not free it.
        if (dialog.id == id) return &dialog;
    }
    return nullptr;
}

}  // namespace brasswing::res

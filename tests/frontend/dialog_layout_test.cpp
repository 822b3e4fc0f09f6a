/*
 * Creates each dialog from its resource template and compares the resulting window with that
 * template. The dialog's title, font, size and default button are checked first, then its child
 * windows are walked in step with the template's controls. Template coordinates are in dialog
 * units, so they are converted with the dialog's own font metrics before being compared with
 * pixels.
 */
#include "tests/frontend/gui_test.h"

#include "converter/frontend/dialog.h"
#include "converter/frontend/wx_resources.h"
#include "converter/res/dialog_templates.h"
#include "converter/res/resource.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

namespace res = brasswing::res;

class DialogLayoutTest : public frontend_test::GuiTest {};

// Tests the window's class by dynamic_cast, so a null window or one of another class gives false.
// Both label kinds map to the same class, as do both button kinds; this check cannot tell them
// apart.
bool IsKind(const wxWindow* window, res::ControlKind kind) {
    switch (kind) {
        case res::ControlKind::Label:
        case res::ControlKind::LabelNoPrefix: return dynamic_cast<const wxStaticText*>(window) != nullptr;
        case res::ControlKind::Edit: return dynamic_cast<const wxTextCtrl*>(window) != nullptr;
        case res::ControlKind::CheckBox: return dynamic_cast<const wxCheckBox*>(window) != nullptr;
        case res::ControlKind::PushButton:
        case res::ControlKind::DefaultPushButton: return dynamic_cast<const wxButton*>(window) != nullptr;
        case res::ControlKind::ProgressBar: return dynamic_cast<const wxGauge*>(window) != nullptr;
        case res::ControlKind::Icon: return dynamic_cast<const wxStaticBitmap*>(window) != nullptr;
    }
    // Reached only for a value that is none of the listed kinds.
    return false;
}

// Every control in template order (the tab order), of its kind, with its
// id and text, at its dialog-unit rectangle.
TEST_F(DialogLayoutTest, ControlsStandAtTheirDialogUnitRectanglesInTemplateOrder) {
    struct Expected {
        int id;
        const char* caption;
        bool appWindow;
        // 0 stands for a dialog without a default button, matching the 0 used below when
        // GetDefaultItem yields no button.
        int defaultButton;
    };
    const Expected dialogs[] = {
        {res::kDialogBatch, "Brasswing", true, 0},
        {res::kDialogConfig, "Brasswing Configuration", false, res::kIdOk},
        {res::kDialogAbout, "About Brasswing", false, res::kIdOk},
    };
    for (const Expected& expected : dialogs) {
        SCOPED_TRACE(expected.caption);
        const res::DialogTemplate& layout = *res::FindDialogTemplate(expected.id);
        brasswing::CDialog dialog(expected.id);
        dialog.Create();
        EXPECT_EQ(dialog.GetTitle(), expected.caption);
        EXPECT_EQ(dialog.HasFlag(wxDIALOG_NO_PARENT), expected.appWindow);
        EXPECT_EQ(dialog.GetFont().GetPointSize(), 8);
        EXPECT_EQ(dialog.GetClientSize(), dialog.ConvertDialogToPixels(wxSize(layout.cx, layout.cy)));
        const auto* defaultButton = dynamic_cast<wxButton*>(dialog.GetDefaultItem());
        EXPECT_EQ(defaultButton != nullptr ? brasswing::FromWxId(defaultButton->GetId()) : 0, expected.defaultButton);

        const wxWindowList& children = dialog.GetChildren();
        // Stops the test on a mismatch, because the loop indexes both lists with the same i.
        ASSERT_EQ(children.size(), layout.controls.size());
        for (std::size_t i = 0; i < children.size(); ++i) {
            const res::ControlTemplate& control = layout.controls[i];
            const wxWindow* window = children[i];
            SCOPED_TRACE("control " + std::to_string(i) + " \"" + control.text + "\"");
            EXPECT_TRUE(IsKind(window, control.kind));
            // Controls with the static id are not looked up by id, so only the others have theirs
            // compared.
            if (control.id != res::kIdStatic) {
                EXPECT_EQ(brasswing::FromWxId(window->GetId()), control.id);
            }
            // A text box keeps its text as its value and not as its label. Icons and progress bars
            // have their text left unchecked.
            if (control.kind == res::ControlKind::Edit) {
                EXPECT_EQ(dynamic_cast<const wxTextCtrl*>(window)->GetValue(), control.text);
            } else if (control.kind != res::ControlKind::Icon && control.kind != res::ControlKind::ProgressBar) {
                EXPECT_EQ(window->GetLabel(), control.text);
            }
            const wxRect wanted(dialog.ConvertDialogToPixels(wxPoint(control.x, control.y)),
                                dialog.ConvertDialogToPixels(wxSize(control.cx, control.cy)));
            const wxRect actual = window->GetRect();
            EXPECT_EQ(actual.GetX(), wanted.GetX());
            EXPECT_EQ(actual.GetWidth(), wanted.GetWidth());
            if (control.kind == res::ControlKind::CheckBox) {
                // Grown to what GTK needs, about the template's centre line.
                EXPECT_GE(actual.GetHeight(), wanted.GetHeight());
                // Comparing centres allows growth in both directions. With a wanted top of 20 and
                // height of 10, the centre is 25; a box at 16 with height 18 also centres on 25.
                // The tolerance absorbs the half pixel lost when an odd difference is split.
                EXPECT_NEAR(actual.GetY() + actual.GetHeight() / 2.0, wanted.GetY() + wanted.GetHeight() / 2.0, 1.0);
            } else {
                EXPECT_EQ(actual.GetY(), wanted.GetY());
                EXPECT_EQ(actual.GetHeight(), wanted.GetHeight());
            }
        }
    }
}

}  // namespace

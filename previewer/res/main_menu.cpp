/*
 * Builds the frame's menu bar and its keyboard table. Both name commands by the ids wx sees, so an
 * item and a key for the same command reach the same handler. The recent files and viewpoints
 * submenus start empty, while navigation and shading get their fixed radio items here.
 */
#include "main_menu.h"

#include "command_ids.h"
#include "string_table.h"

#include <iterator>

namespace pelorinpr {

wxMenuBar* CreateMainMenu() {
    auto* file = new wxMenu;
    // The items of old first, where users' hands know them.
    file->Append(WxId(ID_FILE_RELOAD), kReloadItem, kReloadPrompt);
    file->AppendCheckItem(WxId(ID_FILE_RELOAD_ON_CHANGE), kReloadOnChangeItem);
    file->AppendSeparator();
    file->Append(WxId(ID_FILE_OPEN), kOpenItem);
    // The submenu's item gets an id of its own, by which it can be found again when the list is to
    // change.
    file->AppendSubMenu(new wxMenu, kOpenRecentMenu)->SetId(kRecentFilesMenuId);
    file->Append(WxId(ID_FILE_SAVE_SCREENSHOT), kSaveScreenshotItem);
    file->AppendSeparator();
    file->Append(WxId(ID_APP_EXIT), kExitItem);

    // The viewpoint and navigation lists are the scene's: filled once it shows.
    auto* view = new wxMenu;
    view->AppendSubMenu(new wxMenu, kViewpointsMenu)->SetId(kViewpointsMenuId);
    view->Append(WxId(ID_VIEW_AUTHORED), kAuthoredViewItem);
    view->Append(WxId(ID_VIEW_SHOW_ALL), kShowAllItem);
    view->Append(WxId(ID_VIEW_STRAIGHTEN), kStraightenItem);
    auto* navigation = new wxMenu;
    // Ids count up from the first in the order of the texts: item 0 is kWxNavigationFirst, item 5
    // kWxNavigationFirst + 5. An item's place is thus its meaning, and the texts must keep the
    // order of the navigation types. Being neighbours in one menu, the radio items form one group
    // with one choice.
    for (int i = 0; i < kNavigationItems; ++i) navigation->AppendRadioItem(kWxNavigationFirst + i, kNavigationItemTexts[i]);
    view->AppendSubMenu(navigation, kNavigationMenu)->SetId(kNavigationMenuId);
    view->AppendCheckItem(WxId(ID_VIEW_HEADLIGHT), kHeadlightItem);
    view->AppendCheckItem(WxId(ID_VIEW_PAUSE), kPauseItem);
    view->AppendSeparator();
    auto* shading = new wxMenu;
    // Numbered like the navigation items, in a range that starts after the recent files' ids, so
    // the two groups cannot collide.
    for (int i = 0; i < kShadingItems; ++i) shading->AppendRadioItem(kWxShadingFirst + i, kShadingItemTexts[i]);
    view->AppendSubMenu(shading, kShadingMenu)->SetId(kShadingMenuId);
    view->AppendCheckItem(WxId(ID_VIEW_BOUNDING_BOXES), kBoundingBoxesItem);
    view->AppendCheckItem(WxId(ID_VIEW_AXES), kAxesItem);
    view->AppendSeparator();
    view->Append(WxId(ID_VIEW_COPY_VIEWPOINT), kCopyViewpointItem);
    view->Append(WxId(ID_VIEW_SCENE_INFO), kSceneInfoItem);
    view->AppendSeparator();
    view->AppendCheckItem(WxId(ID_VIEW_CONSOLE), kConsoleItem);
    view->AppendCheckItem(WxId(ID_VIEW_PICK_MODE), kPickModeItem, kPickModePrompt);
    view->AppendSeparator();
    view->AppendCheckItem(WxId(ID_VIEW_DOWNLOAD_FROM_NETWORK), kDownloadFromNetworkItem);

    auto* help = new wxMenu;
    help->Append(WxId(ID_APP_ABOUT), kAboutItem);
    auto* bar = new wxMenuBar;
    // The bar takes ownership of the menus, as each menu did of its submenus.
    bar->Append(file, kFileMenu);
    bar->Append(view, kViewMenu);
    bar->Append(help, kHelpMenu);
    return bar;
}

// The editing and pane commands have no menu item, so their keys are listed here. Shortcuts of
// menu items, such as Ctrl+O, stand after the tab in the item's text, where wx picks them up.
wxAcceleratorTable CreateMainAccelerators() {
    const wxAcceleratorEntry entries[] = {
        {wxACCEL_CTRL, 'C', WxId(ID_EDIT_COPY)},
        {wxACCEL_CTRL, 'V', WxId(ID_EDIT_PASTE)},
        {wxACCEL_ALT, WXK_BACK, WxId(ID_EDIT_UNDO)},
        {wxACCEL_SHIFT, WXK_DELETE, WxId(ID_EDIT_CUT)},
        {wxACCEL_NORMAL, WXK_F6, WxId(ID_NEXT_PANE)},
        {wxACCEL_SHIFT, WXK_F6, WxId(ID_PREV_PANE)},
        {wxACCEL_CTRL, WXK_INSERT, WxId(ID_EDIT_COPY)},
        {wxACCEL_SHIFT, WXK_INSERT, WxId(ID_EDIT_PASTE)},
        {wxACCEL_CTRL, 'X', WxId(ID_EDIT_CUT)},
        {wxACCEL_CTRL, 'Z', WxId(ID_EDIT_UNDO)},
    };
    return wxAcceleratorTable(static_cast<int>(std::size(entries)), entries);
}

}  // namespace pelorinpr

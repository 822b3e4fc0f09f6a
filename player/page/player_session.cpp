#include "player_session.h"

#include "page_pool.h"
#include "view_memory.h"

namespace player {

void PlayerSession::ShowFreshPage() {
    page = PagePool::Take(online, heldClock);
    page->ReportProblemsTo(problems);
    page->ReportPicksTo(picks);
    page->SetPicking(picking);
    // A fresh page draws as the player does by itself: nothing to tell it then.
    page->SetInspection(inspection == InspectionViews{} ? "" : InspectionViewsJson(inspection));
    page->ShowAgainAfterDriverFailure([this, failed = std::weak_ptr<PlayerPage>(page)] {
        if (page != nullptr && page == failed.lock()) ShowAgainInFreshPage();
    });
    // A file dropped on the view is the host's to open, not the page's.
    gtk_drag_dest_unset(page->Widget());
    gtk_box_pack_start(GTK_BOX(box), page->Widget(), TRUE, TRUE, 0);
    gtk_widget_show_all(box);
}

void PlayerSession::EndPage() {
    std::shared_ptr<PlayerPage> ending = std::move(page);
    page.reset();
    if (!ending) return;
    ending->ReportProblemsTo({});
    ending->ReportPicksTo({});
    // A page the pool may hand out again starts as any other.
    if (picking) ending->SetPicking(false);
    ending->ShowAgainAfterDriverFailure({});
    // Only what the page has already told: nothing here may wait for it.
    if (!ending->ScenePath().empty()) ViewMemory::Instance().RememberView(ending->ScenePath(), ending->UserView());
    // The page's widget is ours, not the box's: out before the box goes.
    if (GtkWidget* parent = gtk_widget_get_parent(ending->Widget())) {
        gtk_container_remove(GTK_CONTAINER(parent), ending->Widget());
    }
    PagePool::Give(std::move(ending));
}

void PlayerSession::RenewUsedPage() {
    if (!page || box == nullptr || (!page->Used() && page->Online() == online && page->HeldClock() == heldClock)) return;
    EndPage();
    ShowFreshPage();
}

void PlayerSession::ShowAgainInFreshPage() {
    if (box == nullptr) return;
    const std::filesystem::path scene = page->ScenePath();
    std::vector<Problem> told = page->Told();
    EndPage();
    // The spare's web process started before the driver was told to draw another way.
    PagePool::DropSpare();
    ShowFreshPage();
    page->SkipRepeatsOf(std::move(told));
    page->Load(scene, openUpdates);
}

}  // namespace player

/*
 * Runs the player list and its two sub-dialogs over the model's profiles. A click reaches OnEvent,
 * which prepares a dialog and calls Open; the dialog's Ok callback changes the model and ends in
 * OnCancel, which closes both dialogs. While m_locked is set, SetFocus does nothing, so code that
 * moves the focus must clear the lock first. m_items ties list widgets to profile pointers, and
 * RefreshList rebuilds it after a profile is added or deleted.
 */
#include "view/menu/ProfileHandler.h"

#include "game/Model.h"
#include "gui/ListWidget.h"
#include "gui/ScrollList.h"
#include "gui/TextWidget.h"
#include "view/menu/ConfirmDialog.h"
#include "view/menu/MenuLayout.h"
#include "view/menu/ProfileNameDialog.h"

ProfileHandler::ProfileHandler(Model* model) : GridWidget("profileHandler", 0, 0, 400, 375, 6, 1), m_model(model)
{
    SetColumns(*this, {{1.0f, 0, 17, 27}});
    SetRows(*this, {{0, 32, 0, 7}, {1.0f}, {0, 32}, {0, 32}, {0, 32}, {0, 32, 32, 16}});
    PutText(*this, 0, 0, "profileHandler.heading", "Manage Profiles");
    m_list = new ScrollList("profileHandler.list", 0, 0, 0, 0, 32.0f, 32.0f);
    // List events arrive with the content widget as their target, not the ScrollList; OnEvent
    // compares against it.
    m_list->GetContent().AddListener(this);
    SetCell(1, 0, m_list, 0);
    PutButton(*this, 2, 0, "profileHandler.new", "New Player", this);
    PutButton(*this, 3, 0, "profileHandler.delete", "Delete", this);
    PutButton(*this, 4, 0, "profileHandler.rename", "Rename", this);
    PutButton(*this, 5, 0, "profileHandler.back", "Select", this);

    // One dialog serves both New Player and Rename: OnEvent sets its heading, name and Ok callback
    // before each opening.
    m_nameDialog = new ProfileNameDialog("New Player", "", true);
    m_nameDialog->SetCancelCallback(MemberCallback(this, &ProfileHandler::OnCancel));
    AddChild(m_nameDialog);
    m_confirm = new ConfirmDialog();
    m_confirm->SetCancelCallback(MemberCallback(this, &ProfileHandler::OnCancel));
    AddChild(m_confirm);
    // Carries the gfx index every list item takes.
    m_template = new TextWidget("profileHandler.list.item", -10, -10, 0, 0, "");
    AddChild(m_template);
    Layout();
}

void ProfileHandler::Show()
{
    GridWidget::Show();
    // Hidden after the base Show, so the dialogs end up closed even if that shows children. At the
    // sizes they are built with, a 350 by 159 dialog in the 400 by 375 handler lands at 25, 108.
    for (GridWidget* dialog : {static_cast<GridWidget*>(m_nameDialog), static_cast<GridWidget*>(m_confirm)}) {
        dialog->Hide();
        dialog->x = (width - dialog->width) / 2;
        dialog->y = (height - dialog->height) / 2;
    }
    RefreshList();
}

void ProfileHandler::RefreshList()
{
    m_list->Clear();
    // The entries point at list widgets, so they are dropped together with the list. Without a
    // model both stay empty.
    m_items.clear();
    if (!m_model)
        return;
    Widget* current = nullptr;
    for (Profile& profile : m_model->profiles) {
        TextWidget* item = new TextWidget("profileHandler.list.item", 0, 0, 500, 32, profile.name);
        item->gfxIndex = m_template->gfxIndex;
        m_list->AddItem(item);
        // Stores the address of the model's own profile, not a copy, so the entry must not be used
        // once that profile is gone.
        m_items.emplace_back(item, &profile);
        if (&profile == m_model->GetCurrentProfile())
            current = item;
    }
    m_list->Select(current);
}

Profile* ProfileHandler::GetSelectedProfile() const
{
    const Widget* selected = m_list->GetSelected();
    // Compared by widget, so two players with the same name are still told apart. With no
    // selection nothing matches and the result is null.
    for (const auto& item : m_items)
        if (item.first == selected)
            return item.second;
    return nullptr;
}

void ProfileHandler::Choose(Profile* profile)
{
    // The model switches first, so the done callback already finds the new current profile.
    if (m_model)
        m_model->SelectProfile(profile);
    m_done();
    Hide();
}

void ProfileHandler::Open(GridWidget& dialog)
{
    // Unlocked for a moment because SetFocus would otherwise refuse the dialog too; the lock
    // returns once the dialog has the focus and is in front.
    m_locked = false;
    dialog.Show();
    SetFocus(&dialog);
    BringFocusToFront();
    m_locked = true;
}

void ProfileHandler::SetFocus(Widget* widget)
{
    if (!m_locked)
        GridWidget::SetFocus(widget);
}

void ProfileHandler::OnEvent(const GuiEvent& event)
{
    if (event.target == this || event.target == nullptr) {
        RecordEvent(event);
        return;
    }
    const String& name = event.target->GetName();
    Profile* selected = GetSelectedProfile();
    if (event.code == GuiEvent::DoubleClick) {
        // The point must lie on the selected row itself, so a double click on the empty part of
        // the list chooses nothing.
        if (event.target == &m_list->GetContent() && selected && m_list->GetSelected()->HitTest(event.x, event.y))
            Choose(selected);
        return;
    }
    if (event.code != GuiEvent::Click)
        return;
    if (name == "profileHandler.new") {
        m_nameDialog->SetHeading("New Player");
        m_nameDialog->SetName("");
        m_nameDialog->SetOkCallback(MemberCallback(this, &ProfileHandler::OnNewName));
        Open(*m_nameDialog);
    } else if (name == "profileHandler.rename" && selected) {
        m_nameDialog->SetHeading("Rename Player");
        m_nameDialog->SetName(selected->name);
        m_nameDialog->SetOkCallback(MemberCallback(this, &ProfileHandler::OnRenameName));
        Open(*m_nameDialog);
    } else if (name == "profileHandler.delete" && selected && m_model && m_model->profiles.size() >= 2) {
        // Reached only with two or more profiles, so the last one cannot be deleted here.
        m_confirm->SetHeading("Delete Player");
        m_confirm->SetTexts("Do you really want to delete:", selected->name);
        m_confirm->SetOkCallback(MemberCallback(this, &ProfileHandler::OnDeleteConfirmed));
        Open(*m_confirm);
    } else if (name == "profileHandler.back" && selected) {
        Choose(selected);
    }
}

void ProfileHandler::OnNewName()
{
    if (m_model)
        m_model->AddProfile(m_nameDialog->GetName());
    RefreshList();
    OnCancel();
}

void ProfileHandler::OnRenameName()
{
    if (Profile* selected = GetSelectedProfile()) {
        if (m_model)
            m_model->RenameProfile(selected, m_nameDialog->GetName());
        else
            selected->name = m_nameDialog->GetName();
        // Rewrites the selected row in place and leaves the selection alone. The text is read back
        // from the profile, so the row shows the name as it was stored.
        for (Widget* item : m_list->GetContent().GetChildren())
            if (item == m_list->GetSelected())
                static_cast<TextWidget*>(item)->text = selected->name;
    }
    OnCancel();
}

void ProfileHandler::OnDeleteConfirmed()
{
    if (Profile* selected = GetSelectedProfile())
        if (m_model)
            m_model->DeleteProfile(selected);
    // Until this rebuild m_items still holds the deleted profile's address, so nothing may look up
    // the selection in between.
    RefreshList();
    OnCancel();
}

void ProfileHandler::OnCancel()
{
    // Must come before SetFocus below, which would otherwise be refused and leave the focus on a
    // hidden dialog.
    m_locked = false;
    m_nameDialog->Hide();
    m_confirm->Hide();
    SetFocus(m_list);
}

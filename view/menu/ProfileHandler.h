#pragma once
#include "gui/GridWidget.h"
#include "view/menu/MemberCallback.h"

#include <utility>
#include <vector>

class ConfirmDialog;
class Model;
class Profile;
class ProfileNameDialog;
class ScrollList;
class TextWidget;

// Manages the players: a list of the profiles (the current one first) with
// New Player, Delete, Rename and Select. Choosing a profile makes it the
// current one, calls the done callback and hides the handler. Names come
// from a name dialog, deletions are confirmed; while one of those is open
// the handler keeps the focus on it.
class ProfileHandler : public GridWidget {
public:
    explicit ProfileHandler(Model* model);

    void SetDoneCallback(const MemberCallback& callback) { m_done = callback; }
    // Shows the handler with its sub-dialogs hidden and centred, and the
    // list filled.
    void Show() override;
    void RefreshList();

    void OnEvent(const GuiEvent& event) override;
    // Refused while a name or confirm dialog is open, so that a press on
    // the list behind it does not take the keys away from the dialog.
    void SetFocus(Widget* widget) override;
    bool IsLocked() const { return m_locked; }

    ScrollList& GetList() { return *m_list; }
    ProfileNameDialog& GetNameDialog() { return *m_nameDialog; }
    ConfirmDialog& GetConfirmDialog() { return *m_confirm; }
    // The profile of the selected list item, or null.
    Profile* GetSelectedProfile() const;

    void OnNewName();
    void OnRenameName();
    void OnDeleteConfirmed();
    void OnCancel();

private:
    void Choose(Profile* profile);
    void Open(GridWidget& dialog);

    Model* m_model;
    MemberCallback m_done;
    ScrollList* m_list;
    TextWidget* m_template;
    ProfileNameDialog* m_nameDialog;
    ConfirmDialog* m_confirm;
    std::vector<std::pair<const Widget*, Profile*>> m_items;
    bool m_locked = false;
};

// Unit1's window, the main window, in the Windows API: the menu bar, the
// five tabs and the status bar, each control bound to a field of TForm1.
// Every command runs the form's handler and then shows the fields again.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/Unit1.hpp"
#include "win32/win_window.hpp"

namespace quorvel::win32 {

class MainWindowView : public Window {
public:
    explicit MainWindowView(TForm1& form);
    ~MainWindowView() override;

    // Runs a handler of the form, then shows the fields.
    void Run(const std::function<void()>& handler);
    // Shows the form's fields in the controls; closes the window once the
    // form is closed.
    void Refresh();
    // The fields at once, painted without returning to the message loop.
    void RepaintNow();
    // Places and sizes the window as the form says.
    void PlaceAsForm();

    // A menu item's command number and menu, by the item's name.
    UINT MenuId(const std::string& name) const;
    HMENU Menu() const { return menu_; }
    // Chooses a menu item as a person does: false when it is disabled.
    bool ChooseMenu(const std::string& name);
    HACCEL Accelerators() const { return accelerators_; }
    HWND Pages() const { return tabs_; }
    HWND Page(int index) const { return pages_[index]; }
    HWND StatusBar() const { return status_; }
    std::string PanelText(int panel) const;

    // What runs once the window has closed (the program ends its loop).
    std::function<void()> onClosed;
    // What else follows every refresh (the Preview window beside this one).
    std::function<void()> afterRefresh;

    // The command F1 gives: help on the control with the focus.
    static constexpr UINT kContextHelpId = 900;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;
    void OnDpiChanged() override;

private:
    void BuildMenus();
    void BuildInputPage(HWND page);
    void BuildSourcePage(HWND page);
    void BuildOutputPage(HWND page);
    void BuildAirPage(HWND page);
    void BuildConfigurationPage(HWND page);
    void Layout();
    void AddHints();
    void HelpOnFocus();
    std::function<void()> Click(void (TForm1::*handler)());

    TForm1& form_;
    HMENU menu_ = nullptr;
    HACCEL accelerators_ = nullptr;
    HWND tabs_ = nullptr;
    HWND status_ = nullptr;
    HWND tooltip_ = nullptr;
    HWND pages_[5] = {};
    struct MenuCommand {
        UINT id;
        HMENU menu;
        TMenuItem* item;
        void (TForm1::*handler)();
    };
    std::map<std::string, MenuCommand> menuItems_;
    std::map<HWND, int> helpContexts_;
    std::vector<HWND> hinted_;
    std::string focused_;
    UINT helpMessage_ = 0;
    bool closing_ = false;
};

}  // namespace quorvel::win32

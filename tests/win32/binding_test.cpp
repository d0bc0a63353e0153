// The bindings between a shell window's fields and the native controls,
// on a small form of every kind of control.
#include <gtest/gtest.h>

#include "win32/win_text.hpp"
#include "win32/win_window.hpp"
#include "win32_test_support.hpp"

namespace quorvel::win32 {
namespace {

// One field of each control kind, plus counters that the callbacks write: okClicks and
// closedOtherwise start at zero, and comboPicked stays -1 until the combo reports a pick.
struct SmallForm : TFormBase {
    TLabel label;
    TButton ok, cancel;
    TEdit edit;
    TMemo memo;
    TListBox list;
    TComboBox combo;
    TRadioGroup group;
    TSpinEdit spin;
    int okClicks = 0, closedOtherwise = 0, comboPicked = -1;
};

class SmallView : public FormWindow {
public:
    explicit SmallView(SmallForm& f)
        : FormWindow(f, "SmallForm", Frame::Fixed, [&f] { f.modalResult = ModalResult::Cancel; ++f.closedOtherwise; }) {
        // Each control is registered under a name that bind.Find looks up later. Its rectangle is
        // given in 96-dpi units, which the DPI test doubles at 192.
        bind.Label(Handle(), "label", f.label, {8, 8, 200, 18});
        bind.Button(Handle(), "ok", f.ok, {8, 200, 80, 28}, [this, &f] {
            // OK's work goes through Run. The click therefore counts only where Run invokes it,
            // and the disabled and hidden tests expect okClicks to stay 0.
            Run([&f] {
                ++f.okClicks;
                f.modalResult = ModalResult::Ok;
            });
        });
        bind.Button(Handle(), "cancel", f.cancel, {96, 200, 80, 28}, [this, &f] { Run([&f] { f.modalResult = ModalResult::Cancel; }); });
        bind.Edit(Handle(), "edit", f.edit, {8, 30, 200, 24});
        bind.Memo(Handle(), "memo", f.memo, {8, 60, 200, 60});
        bind.List(Handle(), "list", f.list, {216, 8, 100, 80});
        // Unlike the list, the combo reports a pick through this callback instead of through a
        // field written back.
        bind.Combo(Handle(), "combo", f.combo, {216, 96, 100, 24}, [&f](int i) { f.comboPicked = i; });
        // The group's items become separate buttons that the tests find as "group_0", "group_1"
        // and so on, in item order.
        bind.RadioGroup(Handle(), "group", f.group, {8, 126, 200, 70});
        bind.Spin(Handle(), "spin", f.spin, {216, 130, 100, 24});
    }
};

// The non-ASCII captions check the UTF-8 round trip through wide text. The starting indexes (list
// 1, combo 0, group 0) and the negative spin value are what the first test expects to see.
SmallForm MakeForm() {
    SmallForm f;
    f.caption = "Small € form";
    f.clientWidth = 330;
    f.clientHeight = 240;
    f.label.caption = "Café";
    f.ok.caption = "OK";
    f.ok.isDefault = true;
    f.cancel.caption = "Cancel";
    f.cancel.isCancel = true;
    f.memo.lines = {"one", "two"};
    f.list.items = {"a", "b", "c"};
    f.list.itemIndex = 1;
    f.combo.items = {"x", "y"};
    f.combo.itemIndex = 0;
    f.group.caption = "Units";
    f.group.items = {"Feet", "Metres"};
    f.group.itemIndex = 0;
    f.spin.value = -42;
    return f;
}

TEST(Bindings, ControlsShowTheFieldsAndTheUserWritesBack) {
    SmallForm f = MakeForm();
    SmallView view(f);
    view.Refresh();
    ShowWindow(view.Handle(), SW_SHOWNA);
    EXPECT_EQ(FromWide(ControlText(view.Handle())), "Small € form");
    EXPECT_EQ(test::Text(view.bind.Find("label")), "Café");
    // The memo's lines appear joined by CRLF, and typed CRLF text splits back into lines.
    EXPECT_EQ(test::Text(view.bind.Find("memo")), "one\r\ntwo");
    EXPECT_EQ(SendMessageW(view.bind.Find("list"), LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(test::Text(view.bind.Find("spin")), "-42");
    EXPECT_EQ(SendMessageW(view.bind.Find("group_0"), BM_GETCHECK, 0, 0), BST_CHECKED);

    test::Type(view.bind.Find("edit"), "typed ü");
    test::Type(view.bind.Find("memo"), "l1\r\nl2\r\nl3");
    test::Type(view.bind.Find("spin"), "17");
    test::Pick(view.bind.Find("list"), 2);
    test::Pick(view.bind.Find("combo"), 1);
    ASSERT_TRUE(test::Click(view.bind.Find("group_1")));
    EXPECT_EQ(f.edit.text, "typed ü");
    EXPECT_EQ(f.memo.lines, (std::vector<std::string>{"l1", "l2", "l3"}));
    EXPECT_EQ(f.spin.value, 17);
    EXPECT_EQ(f.list.itemIndex, 2);
    EXPECT_EQ(f.comboPicked, 1);
    EXPECT_EQ(f.group.itemIndex, 1);
    // Clicking group_1 must also uncheck group_0, so only one radio is checked at a time.
    EXPECT_EQ(SendMessageW(view.bind.Find("group_0"), BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // A refresh writes the fields back without taking them for typing.
    f.edit.text = "from the form";
    f.memo.lines = {};
    // Refresh pushes the fields into the controls. The controls' change notifications must not
    // copy text back, or the edit and the empty memo would not keep their field values.
    view.Refresh();
    EXPECT_EQ(f.edit.text, "from the form");
    EXPECT_EQ(test::Text(view.bind.Find("memo")), "");
    EXPECT_TRUE(f.memo.lines.empty());
}

TEST(Bindings, HiddenOrDisabledControlsCannotBeClicked) {
    SmallForm f = MakeForm();
    SmallView view(f);
    f.ok.enabled = false;
    view.Refresh();
    ShowWindow(view.Handle(), SW_SHOW);
    // A disabled button and a hidden one must both refuse the simulated click.
    EXPECT_FALSE(test::Click(view.bind.Find("ok")));
    f.ok.enabled = true;
    f.ok.visible = false;
    view.Refresh();
    EXPECT_FALSE(test::Click(view.bind.Find("ok")));
    EXPECT_EQ(f.okClicks, 0);
}

TEST(Bindings, ReturnPressesTheDefaultButtonAndEscapeTheCancelOne) {
    struct Case {
        int key;
        bool cancelButton;
        ModalResult result;
        int okClicks, closedOtherwise;
    } cases[] = {
        {VK_RETURN, true, ModalResult::Ok, 1, 0},
        {VK_ESCAPE, true, ModalResult::Cancel, 0, 0},
        // Without a cancel button Escape closes the window the other way.
        {VK_ESCAPE, false, ModalResult::Cancel, 0, 1},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh form and view, so the counters and modalResult begin unset. The
        // key is posted to the edit from the Answers hook once the window appears, and ShowModal
        // returns after the window closes.
        SmallForm f = MakeForm();
        f.cancel.isCancel = c.cancelButton;
        SmallView view(f);
        test::Answers answers;
        answers.Window("SmallForm", [&](Window& w) {
            SetFocus(w.bind.Find("edit"));
            PostMessageW(w.bind.Find("edit"), WM_KEYDOWN, c.key, 0);
        });
        view.ShowModal([] {});
        EXPECT_EQ(f.modalResult, c.result) << c.key;
        EXPECT_EQ(f.okClicks, c.okClicks) << c.key;
        EXPECT_EQ(f.closedOtherwise, c.closedOtherwise) << c.key;
    }
}

TEST(Bindings, PlacesScaleWithTheWindowsDpi) {
    SmallForm f = MakeForm();
    SmallView view(f);
    view.Refresh();
    RECT at96{};
    GetWindowRect(view.bind.Find("list"), &at96);
    view.bind.SetDpi(192);
    view.Refresh();
    RECT at192{};
    GetWindowRect(view.bind.Find("list"), &at192);
    // At 192 dpi both the width and the height are exactly double those at 96 dpi.
    EXPECT_EQ(at192.right - at192.left, 2 * (at96.right - at96.left));
    EXPECT_EQ(at192.bottom - at192.top, 2 * (at96.bottom - at96.top));
}

}  // namespace
}  // namespace quorvel::win32

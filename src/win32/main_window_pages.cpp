// The main window's five tabs: every control of TForm1 in its place.
#include "win32/main_window_view.hpp"

namespace quorvel::win32 {

namespace {

// A read-only value shown in a sunken frame.
HWND Value(HWND label) {
    // Adds SS_SUNKEN to the label's current style bits instead of replacing them, so flags the
    // binding already set stay. The same handle is returned so calls can be nested, as in
    // AlignRight(Value(...)).
    SetWindowLongPtrW(label, GWL_STYLE, GetWindowLongPtrW(label, GWL_STYLE) | SS_SUNKEN);
    // A frame set after creation is drawn once the window is told.
    SetWindowPos(label, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return label;
}

}  // namespace

// Each Bindings call creates a control in the given parent at left, top, width, height. For
// example, InFName at {132, 20, 516, 24} reaches x = 648, the right edge the other pages use too.
void MainWindowView::BuildInputPage(HWND page) {
    TForm1& f = form_;
    Bindings& b = bind;
    b.Button(page, "sbOpen", f.sbOpen, {8, 10, 112, 32}, Click(&TForm1::OpenMDL1Click));
    b.Label(page, "lblInFName", f.lblInFName, {132, 4, 300, 16});
    b.Edit(page, "InFName", f.InFName, {132, 20, 516, 24});
    HWND label6 = b.Label(page, "Label6", f.Label6, {8, 54, 112, 18});
    // A static control sends STN_CLICKED to its parent only with SS_NOTIFY. Without it the handler
    // below would never see a click on Label6.
    SetWindowLongPtrW(label6, GWL_STYLE, GetWindowLongPtrW(label6, GWL_STYLE) | SS_NOTIFY);
    b.OnCommand(label6, [this](int code) {
        if (code == STN_CLICKED) Run([this] { form_.Label6Click(); });
    });
    b.Label(page, "Label14", f.Label14, {132, 54, 516, 18});
    b.Label(page, "lblDataLength", f.lblDataLength, {8, 76, 112, 18});
    b.Label(page, "Label7", f.Label7, {132, 76, 80, 18});
    b.Label(page, "lblDataLengthBytes", f.lblDataLengthBytes, {218, 76, 40, 18});
    b.Label(page, "Label13", f.Label13, {280, 76, 368, 32});
    b.List(page, "lbTextF", f.lbTextF, {8, 112, 236, 96});
    b.List(page, "lbBmpTex", f.lbBmpTex, {252, 112, 236, 96});
    // The radio group's callback passes the chosen index to rgInstSimClick. Run then refreshes
    // every bound control from the form.
    b.RadioGroup(page, "rgInstSim", f.rgInstSim, {8, 216, 250, 38}, [this](int i) {
        Run([this, i] { form_.rgInstSimClick(i); });
    });
    b.Label(page, "Label29", f.Label29, {8, 262, 250, 18});
    b.Label(page, "Label11", f.Label11, {280, 230, 368, 18});
    // Commands and Calls are children of the panel, so their rectangles are relative to it. Calls
    // at {8, 56} lands at 504, 164 on the page.
    HWND counts = b.Panel(page, "Panel3", f.Panel3, {496, 108, 152, 100});
    b.Edit(counts, "Commands", f.Commands, {8, 22, 136, 24});
    b.Spin(counts, "Calls", f.Calls, {8, 56, 136, 24});
    b.Button(page, "btnPreview", f.btnPreview, {296, 330, 110, 32}, Click(&TForm1::btnPreviewClick));
    b.Button(page, "btnTravik", f.btnTravik, {414, 330, 110, 32}, Click(&TForm1::btnTravikClick));
    b.Button(page, "sbNext", f.sbNext, {538, 330, 110, 32}, Click(&TForm1::sbNextClick));
}

// Panel2 holds a nested group with the three source-content radio buttons, plus the OK and Reload
// buttons and the source file name.
void MainWindowView::BuildSourcePage(HWND page) {
    TForm1& f = form_;
    Bindings& b = bind;
    HWND panel2 = b.Panel(page, "Panel2", f.Panel2, {8, 4, 424, 170});
    HWND content = b.Panel(panel2, "grpSourceContent", f.grpSourceContent, {8, 8, 170, 104});
    b.Radio(content, "rbFull", f.rbFull, {10, 22, 154, 22}, Click(&TForm1::rbFullClick));
    b.Radio(content, "rbMulti", f.rbMulti, {10, 48, 154, 22}, Click(&TForm1::rbMultiClick));
    b.Radio(content, "rbMacro", f.rbMacro, {10, 74, 154, 22}, Click(&TForm1::rbMacroClick));
    b.Button(panel2, "btnOK", f.btnOK, {194, 22, 220, 32}, Click(&TForm1::BtnOKClick));
    b.Button(panel2, "btnReload", f.btnReload, {194, 64, 220, 32}, Click(&TForm1::btnReloadClick));
    b.Label(panel2, "lblSceFName", f.lblSceFName, {8, 116, 300, 18});
    b.Edit(panel2, "SceFName", f.SceFName, {8, 136, 406, 24});
    b.RadioGroup(page, "rbUnits", f.rbUnits, {444, 4, 204, 74});
    b.RadioGroup(page, "rbVertices", f.rbVertices, {444, 84, 204, 74});
    b.Label(page, "Label8", f.Label8, {8, 180, 424, 18});
    b.Button(page, "sbEdit", f.sbEdit, {8, 220, 120, 32}, Click(&TForm1::sbEditClick));
    // The assembler group's handle is stored with its help context. HelpOnFocus then finds that
    // topic when the focus is on the group or on a window inside it.
    HWND assemblers = b.RadioGroup(page, "rgAsmblr", f.rgAsmblr, {144, 204, 160, 90}, [this](int i) {
        Run([this, i] { form_.rgAsmblrClick(i); });
    });
    helpContexts_[assemblers] = f.rgAsmblr.helpContext;
    b.Button(page, "sbComp", f.sbComp, {320, 220, 120, 32}, Click(&TForm1::Compile1Click));
    b.Label(page, "lblBglFName", f.lblBglFName, {8, 302, 300, 18});
    b.Edit(page, "BglFName", f.BglFName, {8, 322, 640, 24});
    // btnCancel gets a 10 by 10 box at the page's top-left corner. It is bound and dispatched like
    // any other button.
    b.Button(page, "btnCancel", f.btnCancel, {0, 0, 10, 10}, Click(&TForm1::btnCancelClick));
}

// Labels showing measured values are wrapped in Value, and the two lengths are also right-aligned.
void MainWindowView::BuildOutputPage(HWND page) {
    TForm1& f = form_;
    Bindings& b = bind;
    b.Label(page, "lblInputName", f.lblInputName, {8, 4, 300, 18});
    Value(b.Label(page, "Label20", f.Label20, {8, 22, 640, 22}));
    b.Label(page, "lblOldLength", f.lblOldLength, {8, 54, 150, 20});
    b.AlignRight(Value(b.Label(page, "Label16", f.Label16, {160, 54, 96, 20})));
    b.Label(page, "lblOldLengthBytes", f.lblOldLengthBytes, {262, 54, 40, 20});
    b.Label(page, "lblNewLength", f.lblNewLength, {8, 78, 150, 20});
    b.AlignRight(Value(b.Label(page, "DataLength", f.DataLength, {160, 78, 96, 20})));
    b.Label(page, "lblNewLengthBytes", f.lblNewLengthBytes, {262, 78, 40, 20});
    b.Label(page, "lblFormat", f.lblFormat, {8, 102, 150, 20});
    b.Label(page, "Label27", f.Label27, {160, 102, 488, 20});
    b.Label(page, "Label21", f.Label21, {8, 128, 640, 20});
    b.Button(page, "sbUpdate", f.sbUpdate, {8, 160, 130, 32}, Click(&TForm1::sbUpdateClick));
    b.Button(page, "sbNewMdl", f.sbNewMdl, {8, 204, 130, 32}, Click(&TForm1::sbNewMdlClick));
    b.Button(page, "btnPreviewNew", f.btnPreviewNew, {466, 204, 182, 32}, Click(&TForm1::btnPreviewNewClick));
    HWND layouts = b.Panel(page, "pnlNewMdl", f.pnlNewMdl, {150, 154, 300, 150});
    // The five format buttons are laid out 25 units apart starting at 22, so rb3 (k = 2) has top
    // 72. Each one passes k + 1, so rb1 reports format 1 and rb5 format 5 to rbNewFormatClick.
    TRadioButton* buttons[] = {&f.rb1, &f.rb2, &f.rb3, &f.rb4, &f.rb5};
    const char* names[] = {"rb1", "rb2", "rb3", "rb4", "rb5"};
    for (int k = 0; k < 5; ++k)
        b.Radio(layouts, names[k], *buttons[k], {10, 22 + 25 * k, 284, 22},
                [this, k] { Run([this, k] { form_.rbNewFormatClick(k + 1); }); });
    b.Button(page, "sbFly", f.sbFly, {466, 160, 182, 32}, Click(&TForm1::sbFlyClick));
    b.Label(page, "Label4", f.Label4, {8, 312, 300, 18});
    b.Edit(page, "OutFName", f.OutFName, {8, 330, 640, 24});
}

void MainWindowView::BuildAirPage(HWND page) {
    TForm1& f = form_;
    Bindings& b = bind;
    b.Button(page, "sbOpenAir", f.sbOpenAir, {8, 10, 130, 32}, Click(&TForm1::sbOpenAirClick));
    b.Label(page, "lblTitle", f.lblTitle, {152, 8, 100, 24});
    b.Edit(page, "Edit1", f.Edit1, {254, 8, 394, 24});
    b.Label(page, "lblTail", f.lblTail, {152, 38, 100, 24});
    b.Edit(page, "Edit2", f.Edit2, {254, 38, 160, 24});
    b.Label(page, "lblDescription", f.lblDescription, {8, 70, 316, 18});
    b.Memo(page, "Memo1", f.Memo1, {8, 88, 316, 206});
    b.Label(page, "lblSpecification", f.lblSpecification, {332, 70, 316, 18});
    b.Memo(page, "Memo2", f.Memo2, {332, 88, 316, 206});
    Value(b.Label(page, "Label28", f.Label28, {8, 306, 490, 24}));
    b.Button(page, "sbSaveAir", f.sbSaveAir, {508, 302, 140, 32}, Click(&TForm1::sbSaveAirClick));
}

void MainWindowView::BuildConfigurationPage(HWND page) {
    TForm1& f = form_;
    Bindings& b = bind;
    // Each row pairs a caption label with the sunken label that shows its path.
    struct Line {
        const char* captionName;
        TLabel* caption;
        const char* valueName;
        TLabel* value;
    } lines[] = {
        {"lblEditor", &f.lblEditor, "EDPathlbl", &f.EDPathlbl},
        {"lblSimulator", &f.lblSimulator, "FSPathlbl", &f.FSPathlbl},
        {"lblModelPath", &f.lblModelPath, "MDLPathlbl", &f.MDLPathlbl},
        {"lblSourcePath", &f.lblSourcePath, "ScePathlbl", &f.ScePathlbl},
        {"lblAssemblerPath", &f.lblAssemblerPath, "ASMPathlbl", &f.ASMPathlbl},
    };
    // The rows start at 16 and step by 34, giving tops 16, 50, 84, 118 and 152. Top ends at 186,
    // so btnUpdate sits at 196.
    int top = 16;
    for (const Line& line : lines) {
        b.Label(page, line.captionName, *line.caption, {8, top, 120, 24});
        Value(b.Label(page, line.valueName, *line.value, {132, top, 516, 24}));
        top += 34;
    }
    b.Button(page, "btnUpdate", f.btnUpdate, {8, top + 10, 170, 32}, Click(&TForm1::btnUpdateClick));
}

}  // namespace quorvel::win32

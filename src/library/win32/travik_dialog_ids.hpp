// The control identifiers of the checker's window as Tolvane shows it in a
// windowed caller (GetDlgItem finds each control of the window by them).
#pragma once

namespace quorvel::win32::travik_ids {

inline constexpr int kEdit1 = 1001;
inline constexpr int kRichEdit1 = 1002;
inline constexpr int kCorrBtn = 1003;
inline constexpr int kTermEarlier = 1004;
inline constexpr int kBtnExit = 1005;

}  // namespace quorvel::win32::travik_ids

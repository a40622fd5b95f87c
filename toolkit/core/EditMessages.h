#pragma once

// The toolkit's text entry: the window class u"Edit" that edit boxes extend
// (MWindow::GetSuperClassName), with the classic edit window's styles,
// messages and notifications. The entry keeps its own text, which is the
// window text (SetWindowTextW / WM_SETTEXT, GetWindowTextW / WM_GETTEXT).
//
// Besides the messages below it takes WM_SETFONT (wParam: a const MFont*,
// copied; lParam non-zero repaints) and WM_GETFONT (a pointer to its copy),
// WM_ENABLE, WM_SETFOCUS and WM_KILLFOCUS; the pointer over it shows the
// I-beam, and the caret blinks only while it has the keyboard focus.
//
// Keys: arrows, Home/End, Ctrl+Left/Right by words, Shift extends the
// selection, Backspace/Delete remove one grapheme (or the selection),
// Ctrl+A selects all, Ctrl+Z undoes the last change (once more redoes it),
// Ctrl+C/Ctrl+Insert copy, Ctrl+X/Shift+Delete cut, Ctrl+V/Shift+Insert
// paste (Clipboard.h; a password entry never copies or cuts). Enter breaks
// the line (CR LF) in a multi-line entry and does nothing otherwise, nor
// does Esc. Mouse: a press places the caret, Shift+press or a drag selects,
// a double click selects a word.
//
// What the user types or pastes is cleaned before it goes in: control
// characters are dropped (a multi-line entry keeps tabs and turns every
// line break into CR LF; a single-line entry keeps only what comes before
// the first line break); with ES_NUMBER anything that is not 0-9 refuses
// the whole input; and only as many UTF-16 units as the limit leaves room
// for go in, never half a surrogate pair. Text the program sets is taken as
// it is, whatever the limit.

#include "toolkit/core/Forward.h"

namespace Nuvex {

// The class name to extend.
inline constexpr char16_t EDIT_CLASS[] = u"Edit";

// Styles (the window style's low word). The alignment, ES_NUMBER and
// ES_READONLY may change later (ModifyStyle, EM_SETREADONLY); ES_MULTILINE
// and ES_PASSWORD are read at creation.
inline constexpr UINT ES_LEFT = 0x0000;
inline constexpr UINT ES_CENTER = 0x0001;
inline constexpr UINT ES_RIGHT = 0x0002;
inline constexpr UINT ES_MULTILINE = 0x0004;    // wraps at the width; Enter inserts CR LF
inline constexpr UINT ES_PASSWORD = 0x0020;     // '*' for every character until EM_SETPASSWORDCHAR
inline constexpr UINT ES_AUTOHSCROLL = 0x0080;  // always on: the caret is kept in view
inline constexpr UINT ES_READONLY = 0x0800;
inline constexpr UINT ES_NUMBER = 0x2000;  // digits only

// Messages. Positions and lengths count UTF-16 units.
// wParam, lParam: UINT* for the start and end of the selection (either may
// be null); answers start | end << 16 (only right below 65536 units).
inline constexpr UINT EM_GETSEL = 0x00B0;
// wParam start, lParam end (either order; -1 as end means the text's end);
// start -1 removes the selection and leaves the caret.
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_GETMODIFY = 0x00B8;  // whether the user changed the text
inline constexpr UINT EM_SETMODIFY = 0x00B9;  // wParam: the flag
// lParam: NUL-terminated text that replaces the selection as typed text
// does (cleaned, limited); wParam non-zero keeps it undoable.
inline constexpr UINT EM_REPLACESEL = 0x00C2;
// wParam: the most units the user can bring the text to; 0 is the largest
// (0x7FFFFFFE). The limit starts at 32767.
inline constexpr UINT EM_SETLIMITTEXT = 0x00C5;
inline constexpr UINT EM_CANUNDO = 0x00C6;
inline constexpr UINT EM_UNDO = 0x00C7;
inline constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;  // wParam: the character; 0 shows the text
inline constexpr UINT EM_SETREADONLY = 0x00CF;      // wParam: the flag (also the style bit)
inline constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
// wParam: EC_LEFTMARGIN and/or EC_RIGHTMARGIN; lParam: left | right << 16,
// in pixels. Both start at 1.
inline constexpr UINT EM_SETMARGINS = 0x00D3;
inline constexpr UINT EM_GETMARGINS = 0x00D4;  // left | right << 16
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
// wParam: an index (past the end counts as the end). Answers where the
// caret would stand there, in client coordinates: x | y << 16, each a
// signed 16-bit value (negative while scrolled out of view).
inline constexpr UINT EM_POSFROMCHAR = 0x00D6;
inline constexpr UINT EC_LEFTMARGIN = 0x0001;
inline constexpr UINT EC_RIGHTMARGIN = 0x0002;

// Notifications: WM_COMMAND to the parent, wParam = code << 16 (the id is
// 0), lParam = the entry's handle. A toolkit host reflects them back to the
// entry as OCM_COMMAND, where the window extending the entry reads them.
// EN_UPDATE and then EN_CHANGE follow every change of the text, by the user
// or the program, exactly once each; a change that changes nothing sends
// none.
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;
inline constexpr UINT EN_CHANGE = 0x0300;
inline constexpr UINT EN_UPDATE = 0x0400;
inline constexpr UINT EN_MAXTEXT = 0x0501;  // typed or pasted text was cut at the limit

// The host messages the entry sends, and their reflected numbers.
inline constexpr UINT EDIT_WM_COMMAND = 0x0111;
// Before every paint, to the parent: wParam = EditColors*, lParam = the
// entry's handle. The answer is read from the record, which holds the
// defaults when nobody changes it.
inline constexpr UINT EDIT_WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT OCM_COMMAND = 0x2111;
inline constexpr UINT OCM_CTLCOLOREDIT = 0x2133;

// "No colour": the entry's own default.
inline constexpr COLORREF EDIT_COLOR_NONE = 0xFFFFFFFFu;

// The colours a host gives its entry (0x00BBGGRR). A background of
// EDIT_COLOR_NONE paints white. Text that would contrast with the
// background less than 3:1 is drawn in white or 0x050505, whichever
// contrasts more, so what is typed stays readable whatever a skin asks.
struct EditColors {
  COLORREF text = 0x000000;
  COLORREF background = EDIT_COLOR_NONE;
};

}  // namespace Nuvex

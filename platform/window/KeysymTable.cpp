/*
 * Translates X11 keysyms into a virtual-key code with an extended-key flag, and into the character
 * a keysym types. Lookup tries range rules for letters, digits and function keys first. It then
 * scans the main table and then the media table, and the first match wins. Character reads the
 * Latin-1 and Unicode keysym encodings directly and adds a few control keys and the keypad digits.
 */
#include "platform/window/KeysymTable.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

namespace Platform {

namespace {

struct Entry {
  unsigned long keysym;
  unsigned virtualKey;
  // True for keys whose messages carry the extended-key bit. The separate navigation keys are
  // flagged, while their keypad twins such as XK_KP_Home are not; right Control and right Alt are
  // flagged, while the left ones are not.
  bool extended;
};

// Keys that have no range rule above; searched in order (the table is small).
constexpr Entry kTable[] = {
    {XK_space, 0x20, false},
    {XK_exclam, '1', false},
    {XK_quotedbl, 0xDE, false},
    {XK_numbersign, '3', false},
    {XK_dollar, '4', false},
    {XK_percent, '5', false},
    {XK_ampersand, '7', false},
    {XK_apostrophe, 0xDE, false},
    {XK_parenleft, '9', false},
    {XK_parenright, '0', false},
    {XK_asterisk, '8', false},
    {XK_plus, 0xBB, false},
    {XK_comma, 0xBC, false},
    {XK_minus, 0xBD, false},
    {XK_period, 0xBE, false},
    {XK_slash, 0xBF, false},
    {XK_colon, 0xBA, false},
    {XK_semicolon, 0xBA, false},
    {XK_less, 0xBC, false},
    {XK_equal, 0xBB, false},
    {XK_greater, 0xBE, false},
    {XK_question, 0xBF, false},
    {XK_at, '2', false},
    {XK_bracketleft, 0xDB, false},
    {XK_backslash, 0xDC, false},
    {XK_bracketright, 0xDD, false},
    {XK_asciicircum, '6', false},
    {XK_underscore, 0xBD, false},
    {XK_grave, 0xC0, false},
    {XK_braceleft, 0xDB, false},
    {XK_bar, 0xDC, false},
    {XK_braceright, 0xDD, false},
    {XK_asciitilde, 0xC0, false},
    {XK_ISO_Left_Tab, 0x09, false},
    {XK_BackSpace, 0x08, false},
    {XK_Tab, 0x09, false},
    {XK_Clear, 0x0C, false},
    {XK_Return, 0x0D, false},
    {XK_Pause, 0x13, false},
    {XK_Scroll_Lock, 0x91, false},
    {XK_Sys_Req, 0x2C, true},
    {XK_Escape, 0x1B, false},
    {XK_Home, 0x24, true},
    {XK_Left, 0x25, true},
    {XK_Up, 0x26, true},
    {XK_Right, 0x27, true},
    {XK_Down, 0x28, true},
    {XK_Prior, 0x21, true},
    {XK_Next, 0x22, true},
    {XK_End, 0x23, true},
    {XK_Select, 0x29, false},
    {XK_Print, 0x2C, true},
    {XK_Execute, 0x2B, false},
    {XK_Insert, 0x2D, true},
    {XK_Menu, 0x5D, true},
    {XK_Help, 0x2F, false},
    {XK_Break, 0x03, true},
    {XK_Num_Lock, 0x90, true},
    {XK_KP_Enter, 0x0D, true},
    {XK_KP_Home, 0x24, false},
    {XK_KP_Left, 0x25, false},
    {XK_KP_Up, 0x26, false},
    {XK_KP_Right, 0x27, false},
    {XK_KP_Down, 0x28, false},
    {XK_KP_Prior, 0x21, false},
    {XK_KP_Next, 0x22, false},
    {XK_KP_End, 0x23, false},
    {XK_KP_Begin, 0x0C, false},
    {XK_KP_Insert, 0x2D, false},
    {XK_KP_Delete, 0x2E, false},
    {XK_KP_Multiply, 0x6A, false},
    {XK_KP_Add, 0x6B, false},
    {XK_KP_Separator, 0x6C, false},
    {XK_KP_Subtract, 0x6D, false},
    {XK_KP_Decimal, 0x6E, false},
    {XK_KP_Divide, 0x6F, true},
    {XK_KP_0, 0x60, false},
    {XK_KP_1, 0x61, false},
    {XK_KP_2, 0x62, false},
    {XK_KP_3, 0x63, false},
    {XK_KP_4, 0x64, false},
    {XK_KP_5, 0x65, false},
    {XK_KP_6, 0x66, false},
    {XK_KP_7, 0x67, false},
    {XK_KP_8, 0x68, false},
    {XK_KP_9, 0x69, false},
    {XK_Shift_L, 0x10, false},
    {XK_Shift_R, 0x10, false},
    {XK_Control_L, 0x11, false},
    {XK_Control_R, 0x11, true},
    {XK_Caps_Lock, 0x14, false},
    {XK_Meta_L, 0x12, false},
    {XK_Meta_R, 0x12, true},
    {XK_Alt_L, 0x12, false},
    {XK_Alt_R, 0x12, true},
    {XK_Super_L, 0x5B, true},
    {XK_Super_R, 0x5C, true},
    {XK_Delete, 0x2E, true},
};

// Media and browser keys.
constexpr Entry kVendorTable[] = {
    {XF86XK_AudioLowerVolume, 0xAE, true}, {XF86XK_AudioMute, 0xAD, true},  {XF86XK_AudioRaiseVolume, 0xAF, true},
    {XF86XK_AudioPlay, 0xB3, true},        {XF86XK_AudioStop, 0xB2, true},  {XF86XK_AudioPrev, 0xB1, true},
    {XF86XK_AudioNext, 0xB0, true},        {XF86XK_HomePage, 0xAC, true},   {XF86XK_Mail, 0xB4, true},
    {XF86XK_Search, 0xAA, true},           {XF86XK_Calculator, 0xB7, true}, {XF86XK_Back, 0xA6, true},
    {XF86XK_Forward, 0xA7, true},          {XF86XK_Stop, 0xA9, true},       {XF86XK_Refresh, 0xA8, true},
    {XF86XK_Favorites, 0xAB, true},        {XF86XK_AudioMedia, 0xB5, true}, {XF86XK_MyComputer, 0xB6, true},
    {XF86XK_AudioPause, 0xB3, true},
};

}  // namespace

KeysymTable::Key KeysymTable::Lookup(unsigned long keysym) {
  // Lower-case letters map to the upper-case code, so XK_c gives 'A' + 2 = 'C', the same as XK_C.
  if (keysym >= XK_a && keysym <= XK_z) return {static_cast<unsigned>('A' + (keysym - XK_a)), false};
  // Upper-case letter and digit keysyms already equal their ASCII codes, so they pass through
  // unchanged.
  if (keysym >= XK_A && keysym <= XK_Z) return {static_cast<unsigned>(keysym), false};
  if (keysym >= XK_0 && keysym <= XK_9) return {static_cast<unsigned>(keysym), false};
  // F1 through F24 take consecutive codes from 0x70, so XK_F5 gives 0x74.
  if (keysym >= XK_F1 && keysym <= XK_F24) return {static_cast<unsigned>(0x70 + (keysym - XK_F1)), false};
  // Shifted symbols share the code of their unshifted key. XK_exclam gives '1' like XK_1, and
  // XK_ISO_Left_Tab gives the same code as XK_Tab.
  for (const Entry& entry : kTable) {
    if (entry.keysym == keysym) return {entry.virtualKey, entry.extended};
  }
  for (const Entry& entry : kVendorTable) {
    if (entry.keysym == keysym) return {entry.virtualKey, entry.extended};
  }
  // An unknown keysym yields a default-constructed Key.
  return {};
}

// Returns 0 when the keysym types nothing.
char32_t KeysymTable::Character(unsigned long keysym) {
  // Printable Latin-1 keysyms equal their code points; the range 0x7F to 0x9F is excluded.
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return static_cast<char32_t>(keysym);
  // Unicode keysyms are 0x1000000 plus the code point, so 0x1000101 gives U+0101. Lower code
  // points use the Latin-1 keysyms above.
  if (keysym >= 0x1000100 && keysym <= 0x110FFFF) return static_cast<char32_t>(keysym - 0x1000000);
  // Return and keypad Enter both type a carriage return.
  if (keysym == XK_Return || keysym == XK_KP_Enter) return U'\r';
  if (keysym == XK_Tab) return U'\t';
  if (keysym == XK_BackSpace) return U'\b';
  if (keysym == XK_Escape) return 0x1B;
  // XK_KP_7 types '7'. Keypad navigation keysyms such as XK_KP_Home fall through to 0.
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return U'0' + static_cast<char32_t>(keysym - XK_KP_0);
  return 0;
}

}  // namespace Platform

/*
 * Runs the "Edit" window class. Procedure finds the window's TextEntry in its user data, creates
 * it on first use and deletes it at WM_NCDESTROY. Handle deals with the ordinary window messages
 * and passes the rest to HandleEditMessage, which sends unknown ones to the default procedure.
 * Text, selection and undo live in model_. layout_ is rebuilt lazily whenever layoutStale_ is set
 * or its settings differ, and the scroll offsets place it in the view between the margins.
 * Notifications and colour queries are synchronous sends to the parent that may destroy the
 * window, so Alive is checked after them.
 */
#include "toolkit/core/internal/TextEntry.h"

#include <algorithm>

#include "platform/window/WindowCore.h"
#include "platform/window/WindowSystem.h"
#include "toolkit/core/Manager.h"
#include "toolkit/core/TextContrast.h"
#include "toolkit/core/internal/CairoTarget.h"

namespace Nuvex {

using namespace Platform;

// The exported numbers repeat the window layer's.
static_assert(EDIT_WM_COMMAND == Platform::WM_COMMAND);
static_assert(EDIT_WM_CTLCOLOREDIT == Platform::WM_CTLCOLOREDIT);
static_assert(OCM_COMMAND == Platform::WM_COMMAND + 0x2000);
static_assert(OCM_CTLCOLOREDIT == Platform::WM_CTLCOLOREDIT + 0x2000);

namespace {

constexpr COLORREF kDefaultBackground = 0xFFFFFF;
constexpr COLORREF kDisabledText = 0x808080;

WindowSystem* System() {
  return WindowSystem::Current();
}

// An opaque drawing colour from a COLORREF.
Color Opaque(COLORREF c) {
  // A COLORREF keeps red in its low byte, then green, then blue. Alpha is set to 0xFF, followed by
  // those three bytes from low to high.
  return Color(0xFF, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace

bool TextEntry::RegisterClass() {
  WindowSystem* ws = System();
  // CS_DBLCLKS is what delivers the WM_LBUTTONDBLCLK that selects a word.
  return ws != nullptr && ws->RegisterClass(kClassName, CS_DBLCLKS, &Procedure);
}

LRESULT TextEntry::Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowSystem* ws = System();
  auto* entry = static_cast<TextEntry*>(ws->GetUserData(hwnd));
  // The user data is cleared before the delete, so nothing reaches the freed object through this
  // window afterwards.
  if (msg == WM_NCDESTROY) {
    ws->SetUserData(hwnd, nullptr);
    delete entry;
    return ws->DefWindowProc(hwnd, msg, wParam, lParam);
  }
  if (entry == nullptr) {
    // This message is answered without making an entry, so the entry can still be built at
    // WM_NCCREATE with the create data.
    if (msg == WM_GETMINMAXINFO) return ws->DefWindowProc(hwnd, msg, wParam, lParam);
    // Normally made at WM_NCCREATE; a class extending this one that kept
    // that message to itself still gets a working (empty) entry.
    entry = new TextEntry(hwnd, msg == WM_NCCREATE ? reinterpret_cast<const CreateStruct*>(lParam) : nullptr);
    ws->SetUserData(hwnd, entry);
    // Returning 1 lets creation proceed; Handle never sees WM_NCCREATE.
    if (msg == WM_NCCREATE) return 1;
  }
  return entry->Handle(msg, wParam, lParam);
}

TextEntry::TextEntry(HWND hwnd, const CreateStruct* create) : hwnd_(hwnd) {
  WindowSystem* ws = System();
  font_ = MFont{Manager::GetFontName(), Manager::GetFontWidth(), FontStyleRegular};
  // During creation the style comes from the create data rather than from the window.
  UINT style = create != nullptr ? create->style : ws->GetStyle(hwnd);
  // Multi-line is fixed here for the entry's life. The read-only and digits rules, by contrast,
  // are re-read by SyncRules before each edit.
  model_.GetRules().multiLine = (style & ES_MULTILINE) != 0;
  // EM_SETPASSWORDCHAR can change the mask later, and 0 turns it off.
  if (style & ES_PASSWORD) passwordChar_ = u'*';
  SyncRules();
  if (create != nullptr && create->name != nullptr) model_.SetText(create->name);
  ws->SetCursor(hwnd, CursorShape::IBeam);
}

TextEntry::~TextEntry() {
  // The window system may already be gone at teardown, so it is checked before the blink timer is
  // killed.
  if (WindowSystem* ws = System()) ws->KillTimer(hwnd_, kBlinkTimer);
}

bool TextEntry::Alive() const {
  WindowSystem* ws = System();
  // This becomes false once the window is destroyed or its user data names another object.
  return ws != nullptr && ws->IsWindow(hwnd_) && ws->GetUserData(hwnd_) == this;
}

bool TextEntry::Notify(UINT code) {
  WindowSystem* ws = System();
  // The low word of wParam carries control id 0 and the high word carries the code; lParam
  // identifies this window.
  HWND parent = ws->GetParent(hwnd_);
  if (parent != nullptr)
    ws->SendMessage(parent, WM_COMMAND, MakeWParam(0, static_cast<int>(code)), reinterpret_cast<LPARAM>(hwnd_));
  // The parent handles the command before SendMessage returns and may have destroyed this window
  // by then.
  return Alive();
}

void TextEntry::SyncRules() {
  // Style bits can change at any time through SetStyle, so they are copied into the model just
  // before input is applied.
  UINT style = System()->GetStyle(hwnd_);
  model_.GetRules().digitsOnly = (style & ES_NUMBER) != 0;
  model_.GetRules().readOnly = (style & ES_READONLY) != 0;
}

LRESULT TextEntry::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowSystem* ws = System();
  switch (msg) {
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      // A null text clears the entry. EN_UPDATE and EN_CHANGE are sent only when the text really
      // changed, and EN_CHANGE only if the entry survived EN_UPDATE.
      bool changed = model_.SetText(text != nullptr ? std::u16string(text) : std::u16string());
      scrollX_ = scrollY_ = 0;
      InvalidateLayout();
      ShowCaretNow();
      if (changed && Notify(EN_UPDATE)) Notify(EN_CHANGE);
      return 1;
    }
    case WM_GETTEXT:
      // wParam gives the size of the caller's buffer and lParam points to it.
      return WindowCore::CopyText(model_.Text(), wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(model_.Text().size());
    case WM_SETFONT: {
      const auto* font = reinterpret_cast<const MFont*>(wParam);
      font_ = font != nullptr ? *font : MFont{Manager::GetFontName(), Manager::GetFontWidth(), FontStyleRegular};
      InvalidateLayout();
      if (lParam != 0) ws->InvalidateRect(hwnd_, nullptr, false);
      return 0;
    }
    case WM_GETFONT:
      // This is a pointer to the entry's own font, valid only while the entry lives.
      return reinterpret_cast<LRESULT>(&font_);
    case WM_SIZE:
      InvalidateLayout();
      ws->InvalidateRect(hwnd_, nullptr, false);
      return 0;
    case WM_ENABLE:
      ws->InvalidateRect(hwnd_, nullptr, false);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area, so there is nothing to erase.
      return 1;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_SETFOCUS:
      focused_ = true;
      ShowCaretNow();
      Notify(EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      // Losing focus hides the caret, ends any drag, drops a half-typed surrogate pair and stops
      // the blink timer.
      caretOn_ = false;
      dragging_ = false;
      pendingHigh_ = 0;
      ws->KillTimer(hwnd_, kBlinkTimer);
      ws->InvalidateRect(hwnd_, nullptr, false);
      Notify(EN_KILLFOCUS);
      return 0;
    case WM_TIMER:
      // Only the blink timer is handled; any other timer id is ignored.
      if (wParam != kBlinkTimer) return 0;
      caretOn_ = !caretOn_;
      if (focused_) {
        EnsureLayout();
        CRect caret = layout_.CaretRect(model_.Caret());
        caret.OffsetRect(OriginX(), OriginY());
        // The caret is drawn one pixel wide at caret.left. A pixel is added on each side so both
        // its old and new states repaint.
        WinRect r{caret.left - 1, caret.top, caret.right + 1, caret.bottom};
        ws->InvalidateRect(hwnd_, &r, false);
      }
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR:
      OnChar(static_cast<char16_t>(wParam));
      return 0;
    case WM_SYSKEYDOWN:
      // Not passed on: the default would close the dialog on Alt+F4, and a
      // toolkit window closes only when its program says so.
      return 0;
    case WM_LBUTTONDOWN:
      // The coordinates are signed, because a captured drag can report points left of or above the
      // client area.
      OnButtonDown(SignedLowWord(static_cast<std::uintptr_t>(lParam)),
                   SignedHighWord(static_cast<std::uintptr_t>(lParam)));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(SignedLowWord(static_cast<std::uintptr_t>(lParam)),
                  SignedHighWord(static_cast<std::uintptr_t>(lParam)));
      return 0;
    case WM_LBUTTONUP:
      // Capture is released only if this entry took it for a drag.
      if (dragging_) {
        dragging_ = false;
        ws->ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      OnDoubleClick(SignedLowWord(static_cast<std::uintptr_t>(lParam)),
                    SignedHighWord(static_cast<std::uintptr_t>(lParam)));
      return 0;
    case WM_CAPTURECHANGED:
      // Losing capture to anything else ends the drag.
      dragging_ = false;
      return 0;
    default:
      return HandleEditMessage(msg, wParam, lParam);
  }
}

LRESULT TextEntry::HandleEditMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowSystem* ws = System();
  switch (msg) {
    case EM_GETSEL: {
      auto start = static_cast<UINT>(model_.SelectionStart());
      auto end = static_cast<UINT>(model_.SelectionEnd());
      if (auto* out = reinterpret_cast<UINT*>(wParam)) *out = start;
      if (auto* out = reinterpret_cast<UINT*>(lParam)) *out = end;
      // The packed result holds 16 bits per end, so it truncates positions past 65535. The
      // pointers receive the full values; for example, 3 and 7 pack to 0x00070003.
      return static_cast<LRESULT>((start & 0xFFFFu) | ((end & 0xFFFFu) << 16));
    }
    case EM_SETSEL: {
      auto start = static_cast<std::intptr_t>(wParam);
      auto end = static_cast<std::intptr_t>(lParam);
      // A start of -1, whether across the full width or in the low 32 bits, removes the selection
      // and keeps the caret where it is.
      if (start == -1 || static_cast<std::int32_t>(wParam) == -1) {
        model_.Select(model_.Caret(), model_.Caret());
      } else {
        std::size_t size = model_.Text().size();
        // A negative position means the end of the text, so EM_SETSEL(0, -1) selects everything.
        auto place = [&](std::intptr_t v) {
          return v < 0 || static_cast<std::int32_t>(v) < 0 ? size : static_cast<std::size_t>(v);
        };
        model_.Select(place(start), place(end));
      }
      AfterMove();
      return 0;
    }
    case EM_GETMODIFY:
      return model_.Modified() ? 1 : 0;
    case EM_SETMODIFY:
      model_.SetModified(wParam != 0);
      return 0;
    case EM_REPLACESEL: {
      // The rules are refreshed first, so a read-only or digits-only style set moments ago applies
      // to this insert.
      SyncRules();
      std::uint64_t before = model_.Version();
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      AfterEdit(model_.Insert(text != nullptr ? std::u16string_view(text) : std::u16string_view()), before);
      return 0;
    }
    case EM_SETLIMITTEXT:
      model_.SetLimit(static_cast<std::size_t>(static_cast<UINT>(wParam)));
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(model_.Limit());
    case EM_CANUNDO:
      return model_.CanUndo() ? 1 : 0;
    case EM_UNDO: {
      std::uint64_t before = model_.Version();
      SyncRules();
      bool undone = model_.Undo();
      // Undo reports no outcome of its own, so Changed is passed; AfterEdit then notifies if the
      // version moved.
      if (undone) AfterEdit(EditModel::Outcome::Changed, before);
      return undone ? 1 : 0;
    }
    case EM_SETPASSWORDCHAR:
      passwordChar_ = static_cast<char16_t>(wParam);
      InvalidateLayout();
      ws->InvalidateRect(hwnd_, nullptr, false);
      return 0;
    case EM_GETPASSWORDCHAR:
      return passwordChar_;
    case EM_SETREADONLY: {
      UINT style = ws->GetStyle(hwnd_);
      // The style bit is the source of truth; SyncRules copies it into the model.
      ws->SetStyle(hwnd_, wParam != 0 ? style | ES_READONLY : style & ~ES_READONLY);
      SyncRules();
      ws->InvalidateRect(hwnd_, nullptr, false);
      return 1;
    }
    case EM_SETMARGINS:
      // The left margin comes from the low word and the right from the high word, and each is
      // clamped at 0.
      if (wParam & EC_LEFTMARGIN) marginLeft_ = std::max(0, LowWord(static_cast<std::uintptr_t>(lParam)));
      if (wParam & EC_RIGHTMARGIN) marginRight_ = std::max(0, HighWord(static_cast<std::uintptr_t>(lParam)));
      InvalidateLayout();
      ws->InvalidateRect(hwnd_, nullptr, false);
      return 0;
    case EM_GETMARGINS:
      return MakeLParam(marginLeft_, marginRight_);
    case EM_POSFROMCHAR: {
      EnsureLayout();
      // The index is clamped to the text length. The result packs the caret's client x in the low
      // word and its y in the high word.
      CRect caret = layout_.CaretRect(std::min<std::size_t>(wParam, model_.Text().size()));
      return MakeLParam(caret.left + OriginX(), caret.top + OriginY());
    }
    default:
      return ws->DefWindowProc(hwnd_, msg, wParam, lParam);
  }
}

// --- layout and scrolling ---------------------------------------------------

void TextEntry::InvalidateLayout() {
  layoutStale_ = true;
}

CRect TextEntry::View() const {
  WinRect client;
  System()->GetClientRect(hwnd_, &client);
  // The right edge never passes the left one. With a client width of 10 and margins of 8 and 8,
  // the view is [8, 8), zero wide.
  return CRect(marginLeft_, 0, std::max(marginLeft_, client.right - marginRight_), client.bottom);
}

void TextEntry::EnsureLayout() {
  EditLayout::Settings settings;
  settings.font = font_;
  settings.multiLine = model_.GetRules().multiLine;
  settings.wrapWidth = View().Width();
  UINT style = System()->GetStyle(hwnd_);
  // ES_RIGHT wins over ES_CENTER: 2 is right, 1 is centre, 0 is left.
  settings.align = (style & ES_RIGHT) ? 2 : (style & ES_CENTER) ? 1 : 0;
  settings.passwordChar = passwordChar_;
  // A resize changes wrapWidth, and a font change alters the settings, so either forces a rebuild
  // even without layoutStale_.
  if (!layoutStale_ && settings == layout_.GetSettings()) return;
  // The layout receives the caret stops only while a password character is set.
  layout_.Set(model_.Text(), passwordChar_ != 0 ? &model_.Boundaries() : nullptr, settings);
  layoutStale_ = false;
}

int TextEntry::OriginX() {
  EnsureLayout();
  CRect view = View();
  if (model_.GetRules().multiLine) return view.left;
  int align = layout_.GetSettings().align;
  // For a view 100 wide and text 60 wide, slack is 39, so centred text starts 19 pixels in. With
  // no slack, the text scrolls like left-aligned text.
  int slack = view.Width() - layout_.Width() - 1;  // room for the caret at the end
  if (slack > 0 && align == 1) return view.left + slack / 2;
  if (slack > 0 && align == 2) return view.left + slack;
  return view.left - scrollX_;
}

int TextEntry::OriginY() {
  EnsureLayout();
  // A multi-line entry only scrolls vertically; scrollX_ is not used there.
  if (model_.GetRules().multiLine) return -scrollY_;
  return (View().Height() - layout_.LineHeight()) / 2;
}

void TextEntry::ScrollToCaret() {
  EnsureLayout();
  CRect view = View();
  CRect caret = layout_.CaretRect(model_.Caret());
  if (model_.GetRules().multiLine) {
    if (caret.top - scrollY_ < 0) scrollY_ = caret.top;
    if (caret.bottom - scrollY_ > view.Height()) scrollY_ = caret.bottom - view.Height();
    // The vertical offset stays within [0, text height minus view height].
    scrollY_ = std::max(0, std::min(scrollY_, std::max(0, layout_.Height() - view.Height())));
    return;
  }
  // A width of at least 1 keeps a zero-width view from moving the scroll on every call.
  int width = std::max(1, view.Width());
  if (caret.left < scrollX_) scrollX_ = caret.left;
  if (caret.right > scrollX_ + width) scrollX_ = caret.right - width;
  // No empty room after the text while some of it is scrolled away.
  scrollX_ = std::max(0, std::min(scrollX_, layout_.Width() + 1 - width));
}

std::size_t TextEntry::IndexAtClient(int x, int y) {
  std::size_t index = layout_.IndexAt(x - OriginX(), y - OriginY());
  // A click is snapped to a caret stop, so it never lands inside a surrogate pair or grapheme.
  return model_.Boundaries().StopAtOrBefore(index);
}

void TextEntry::ShowCaretNow() {
  WindowSystem* ws = System();
  caretOn_ = true;
  // Restarting the timer keeps the caret shown for a whole period after a
  // key; while unfocused there is no timer at all.
  if (focused_) ws->SetTimer(hwnd_, kBlinkTimer, kBlinkMs);
  // The whole entry is repainted, not just the caret.
  ws->InvalidateRect(hwnd_, nullptr, false);
}

// --- painting ---------------------------------------------------------------

EditColors TextEntry::AskColors() {
  EditColors colors;
  WindowSystem* ws = System();
  if (HWND parent = ws->GetParent(hwnd_)) {
    // The parent may fill in the colours. A background left as EDIT_COLOR_NONE falls back to white
    // below.
    ws->SendMessage(parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(&colors), reinterpret_cast<LPARAM>(hwnd_));
  }
  return colors;
}

void TextEntry::Paint() {
  WindowSystem* ws = System();
  // The whole entry is drawn every time, so the area is not needed.
  ws->BeginPaint(hwnd_);
  WinRect client;
  ws->GetClientRect(hwnd_, &client);
  // A client area of zero size draws nothing.
  if (client.right <= 0 || client.bottom <= 0) return;
  EditColors colors = AskColors();
  if (!Alive()) return;  // the host's answer removed the entry
  COLORREF background = colors.background == EDIT_COLOR_NONE ? kDefaultBackground : colors.background;
  // A disabled entry always uses grey. An enabled one adjusts the host's text colour against the
  // background.
  COLORREF text = ws->IsWindowEnabled(hwnd_) ? TextContrast::Readable(colors.text, background) : kDisabledText;

  // The off-screen buffer is remade only when the client size changes.
  if (!buffer_ || buffer_->Width() != client.right || buffer_->Height() != client.bottom) {
    buffer_ = std::make_unique<MDC>(client.right, client.bottom);
  }
  // The fill covers the margins as well as the view.
  buffer_->Fill(CRect(0, 0, client.right, client.bottom), Opaque(background).GetValue());
  EnsureLayout();
  int x = OriginX();
  int y = OriginY();
  {
    CairoTarget target(*buffer_);
    cairo_t* cr = target.Get();
    if (cr != nullptr) {
      CRect view = View();
      // The clip keeps text scrolled past the view out of the margins.
      cairo_rectangle(cr, view.left, view.top, view.Width(), view.Height());
      cairo_clip(cr);
      // The selection shows as the text's colours swapped, readable
      // wherever the text is; it is hidden while the entry is not focused.
      std::size_t from = focused_ ? model_.SelectionStart() : 0;
      std::size_t to = focused_ ? model_.SelectionEnd() : 0;
      layout_.Draw(cr, x, y, Opaque(text), from, to, Opaque(text), Opaque(background));
      if (focused_ && caretOn_) {
        CRect caret = layout_.CaretRect(model_.Caret());
        // The caret is a filled rectangle one pixel wide, the height of the line.
        cairo_rectangle(cr, x + caret.left, y + caret.top, 1, caret.Height());
        Color c = Opaque(text);
        cairo_set_source_rgb(cr, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0);
        cairo_fill(cr);
      }
      // The drawing is flushed into the buffer before its pixels are handed on below.
      target.Flush();
    }
  }
  PixelBlock block;
  block.data = buffer_->Data();
  block.width = buffer_->Width();
  block.height = buffer_->Height();
  block.stride = buffer_->Stride();
  // A window that went away meanwhile shows nothing; nothing to retry.
  ws->PresentPixels(hwnd_, block, client);
}

}  // namespace Nuvex

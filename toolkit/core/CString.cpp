/*
 * Implements CString's copy-on-write text. Each change first checks whether the buffer is shared:
 * it writes in place only when this object is the sole owner, and otherwise builds a new buffer
 * through Writable, ReplaceText or Adopt. Constructors leave text_ null for empty input, and
 * Empty, ReplaceText and the trims go back to null when their result is empty. Search and slicing
 * clamp their arguments, and a slice that covers the whole text shares the buffer. Format patterns
 * are parsed by FormatText into a separate string, which ReplaceText then installs; case mapping,
 * trimming and comparison work on single UTF-16 units.
 */
#include "toolkit/core/CString.h"

#include <algorithm>
#include <climits>

#include "platform/Utf8Codec.h"

namespace Nuvex {
namespace {

constexpr char16_t kReplacement = Platform::Utf8Codec::kReplacement;

// Width and precision are capped so that a pattern read from a file cannot
// make one conversion allocate an arbitrary amount of memory.
constexpr int kMaxField = 1024;

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// ASCII white space only: the texts trimmed here are keys, file lines and
// database values, where U+00A0 or U+3000 are content, not layout.
bool IsTrimSpace(char16_t c) {
  // Tab, line feed, vertical tab, form feed and carriage return are U+0009 to U+000D, the range
  // tested here besides the space.
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Maps one code unit at a time, so a character outside the listed blocks is returned unchanged.
// Latin-1 U+00E0..U+00FE moves down by 0x20, except U+00F7, and U+00FF goes to U+0178, which lies
// outside Latin-1.
char16_t ToUpperUnit(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
  if (c >= 0xE0 && c <= 0xFE) return c == 0xF7 ? c : static_cast<char16_t>(c - 0x20);
  if (c == 0xFF) return 0x178;
  // Final sigma U+03C2 cannot map to U+03A2, which is unassigned, so it maps to U+03A3 like the
  // ordinary sigma.
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? char16_t{0x3A3} : static_cast<char16_t>(c - 0x20);
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
  // Cyrillic U+0450..U+045F lie 0x50 above their capitals U+0400..U+040F; for example, U+0451
  // becomes U+0401.
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  return c;
}

// The inverse of ToUpperUnit over the same blocks, except that U+03A3 lowers only to U+03C3, so
// the final sigma does not round-trip.
char16_t ToLowerUnit(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
  if (c >= 0xC0 && c <= 0xDE) return c == 0xD7 ? c : static_cast<char16_t>(c + 0x20);
  if (c == 0x178) return 0xFF;
  // U+03A2 is unassigned; it stays as it is.
  if (c >= 0x391 && c <= 0x3A9) return c == 0x3A2 ? c : static_cast<char16_t>(c + 0x20);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 0x20);
  // Does not overlap the U+0410..U+042F range tested above; for example, U+0401 becomes U+0451.
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);
  return c;
}

// --- Format ---------------------------------------------------------------

struct FieldSpec {
  // Flags as parsed from the pattern; they may come in any order and repeat, as in "%-0+5d".
  bool left = false;
  bool zero = false;
  bool plus = false;
  bool space = false;
  int width = 0;
  int precision = -1;  // none
};

// A negative count, which comes from a text wider than its field, appends nothing.
void AppendFill(std::u16string& out, char16_t fill, int count) {
  if (count > 0) out.append(static_cast<std::size_t>(count), fill);
}

// Text padded with spaces to the width; precision cuts it, never between the
// two halves of a surrogate pair.
void AppendText(std::u16string& out, std::u16string_view text, const FieldSpec& spec) {
  if (spec.precision >= 0 && static_cast<std::size_t>(spec.precision) < text.size()) {
    std::size_t keep = static_cast<std::size_t>(spec.precision);
    // Example: precision 1 on a text that starts with a surrogate pair keeps nothing rather than a
    // lone high surrogate; the keep > 0 test guards the keep - 1 index.
    if (keep > 0 && IsHighSurrogate(text[keep - 1]) && IsLowSurrogate(text[keep])) --keep;
    text = text.substr(0, keep);
  }
  const int pad = spec.width - static_cast<int>(text.size());
  if (!spec.left) AppendFill(out, u' ', pad);
  out.append(text);
  if (spec.left) AppendFill(out, u' ', pad);
}

// Digits of a magnitude, written into the end of buffer; returns the view.
std::u16string_view Digits(unsigned long long value, unsigned base, bool upper, char16_t (&buffer)[24]) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  // 24 units hold the longest magnitude, 2^64 - 1 in decimal, which has 20 digits; the do-while
  // writes at least one digit, so 0 prints as "0".
  char16_t* end = buffer + 24;
  char16_t* p = end;
  do {
    *--p = static_cast<char16_t>(digits[value % base]);
    value /= base;
  } while (value != 0);
  // The view points into the caller's buffer and is valid only while that array lives, so callers
  // append it at once.
  return std::u16string_view(p, static_cast<std::size_t>(end - p));
}

void AppendNumber(std::u16string& out, char16_t sign, std::u16string_view digits, const FieldSpec& spec) {
  // A precision is the minimum number of digits, as in printf.
  const int leadingZeros =
      spec.precision > static_cast<int>(digits.size()) ? spec.precision - static_cast<int>(digits.size()) : 0;
  const int length = (sign ? 1 : 0) + leadingZeros + static_cast<int>(digits.size());
  // Example: "%05d" with -42 gives length 3 and pad 2, and the zero branch puts the sign before
  // the zeros, "-0042". With "%05.3d" and 7 the precision turns zero padding off, so the last
  // branch gives "  007".
  const int pad = spec.width - length;
  if (spec.left) {
    if (sign) out.push_back(sign);
    AppendFill(out, u'0', leadingZeros);
    out.append(digits);
    AppendFill(out, u' ', pad);
  } else if (spec.zero && spec.precision < 0) {
    if (sign) out.push_back(sign);
    AppendFill(out, u'0', pad);
    out.append(digits);
  } else {
    AppendFill(out, u' ', pad);
    if (sign) out.push_back(sign);
    AppendFill(out, u'0', leadingZeros);
    out.append(digits);
  }
}

// The bits %u, %x and %X print. The argument's type is gone by now, so a
// negative value that fits in an int prints as its 32-bit two's complement
// (the common case of an int argument) and any other as 64-bit.
unsigned long long UnsignedBits(const FormatArg& arg) {
  if (arg.isUnsigned || arg.number >= 0) return static_cast<unsigned long long>(arg.number);
  // Example: -1 passes the INT_MIN test and becomes 0xFFFFFFFF, so "%x" prints "ffffffff"; -2^40
  // fails it and prints all 64 bits.
  if (arg.number >= INT_MIN) return static_cast<std::uint32_t>(static_cast<std::int32_t>(arg.number));
  return static_cast<unsigned long long>(arg.number);
}

void AppendSigned(std::u16string& out, const FormatArg& arg, const FieldSpec& spec) {
  char16_t buffer[24];
  char16_t sign = 0;
  unsigned long long magnitude;
  if (!arg.isUnsigned && arg.number < 0) {
    sign = u'-';
    // Negating in unsigned arithmetic also covers LLONG_MIN, whose magnitude 2^63 has no positive
    // long long.
    magnitude = 0ull - static_cast<unsigned long long>(arg.number);
  } else {
    magnitude = static_cast<unsigned long long>(arg.number);
    // '+' wins over ' ' when both flags are given; neither flag applies to a negative number.
    if (spec.plus) {
      sign = u'+';
    } else if (spec.space) {
      sign = u' ';
    }
  }
  AppendNumber(out, sign, Digits(magnitude, 10, false, buffer), spec);
}

// The character whose code is the argument: a supplementary code point
// prints as its surrogate pair, a value outside 0..0x10FFFF as U+FFFD.
void AppendChar(std::u16string& out, long long code, const FieldSpec& spec) {
  char16_t units[2];
  std::size_t count = 1;
  if (code < 0 || code > 0x10FFFF) {
    units[0] = kReplacement;
  } else if (code > 0xFFFF) {
    // Example: 0x10000 gives value 0, so the pair is D800 DC00.
    const auto value = static_cast<unsigned>(code - 0x10000);
    units[0] = static_cast<char16_t>(0xD800 + (value >> 10));
    units[1] = static_cast<char16_t>(0xDC00 + (value & 0x3FF));
    count = 2;
  } else {
    units[0] = static_cast<char16_t>(code);
  }
  // Precision is dropped so that it cannot cut away the character or half of its pair.
  FieldSpec plain = spec;
  plain.precision = -1;
  AppendText(out, std::u16string_view(units, count), plain);
}

int ReadField(const char16_t*& p) {
  int value = 0;
  while (*p >= u'0' && *p <= u'9') {
    // Clamping on every step keeps the int from overflowing on a long run of digits: "%99999d"
    // reads as width 1024.
    value = std::min(value * 10 + (*p - u'0'), kMaxField);
    ++p;
  }
  return value;
}

std::u16string FormatText(const char16_t* pattern, const FormatArg* args, std::size_t count) {
  std::u16string out;
  // A null pattern yields an empty result, which ReplaceText turns into the empty string.
  if (!pattern) return out;
  std::size_t next = 0;
  const char16_t* p = pattern;
  // Each pass copies one run of plain text or handles one conversion, leaving p on the next unread
  // unit.
  while (*p) {
    if (*p != u'%') {
      const char16_t* run = p;
      while (*p && *p != u'%') ++p;
      out.append(run, static_cast<std::size_t>(p - run));
      continue;
    }
    // start keeps the '%' so that an unfinished or unknown conversion can be copied back exactly
    // as written.
    const char16_t* start = p++;
    FieldSpec spec;
    for (;; ++p) {
      if (*p == u'-') {
        spec.left = true;
      } else if (*p == u'0') {
        spec.zero = true;
      } else if (*p == u'+') {
        spec.plus = true;
      } else if (*p == u' ') {
        spec.space = true;
      } else {
        break;
      }
    }
    spec.width = ReadField(p);
    if (*p == u'.') {
      ++p;
      spec.precision = ReadField(p);
    }
    // Length modifiers carry no information with typed arguments; they are
    // accepted so that patterns written for printf ("%ld", "%I64d") work.
    while (*p == u'h' || *p == u'l' || *p == u'j' || *p == u'z' || *p == u't') ++p;
    // p[1] and p[2] are read only after the earlier tests succeed, so the check never reads past
    // the terminator.
    if (p[0] == u'I' && ((p[1] == u'6' && p[2] == u'4') || (p[1] == u'3' && p[2] == u'2'))) p += 3;

    const char16_t conversion = *p;
    if (conversion == 0) {  // the pattern ends inside a conversion
      // Example: "abc%5" comes out as "abc%5", and no argument is consumed.
      out.append(start, static_cast<std::size_t>(p - start));
      break;
    }
    ++p;
    if (conversion == u'%') {
      out.push_back(u'%');
      continue;
    }
    const bool known = conversion == u'd' || conversion == u'i' || conversion == u'u' || conversion == u'x' ||
                       conversion == u'X' || conversion == u'c' || conversion == u's';
    if (!known) {
      // An unknown conversion such as "%q" is copied with its flags and width and uses up no
      // argument.
      out.append(start, static_cast<std::size_t>(p - start));
      continue;
    }
    if (next >= count) continue;  // missing argument: prints nothing
    const FormatArg& arg = args[next++];
    // Text prints as text under any conversion, so "%.2d" with u"abc" gives "ab".
    if (arg.kind == FormatArg::Kind::Text) {
      AppendText(out, arg.text, spec);
      continue;
    }
    char16_t buffer[24];
    switch (conversion) {
      case u'd':
      case u'i':
        AppendSigned(out, arg, spec);
        break;
      case u'u':
        AppendNumber(out, 0, Digits(UnsignedBits(arg), 10, false, buffer), spec);
        break;
      case u'x':
      case u'X':
        AppendNumber(out, 0, Digits(UnsignedBits(arg), 16, conversion == u'X', buffer), spec);
        break;
      case u'c':
        AppendChar(out, arg.number, spec);
        break;
      // The decimal is built without the spec, then padded and cut as text, so "%.1s" with 42
      // gives "4".
      default: {  // 's' with an integer: its decimal text
        std::u16string decimal;
        AppendSigned(decimal, arg, FieldSpec{});
        AppendText(out, decimal, spec);
        break;
      }
    }
  }
  return out;
}

}  // namespace

// --- construction and sharing ----------------------------------------------

CString::CString(const char16_t* text) {
  // Empty input leaves text_ null, so an empty CString allocates nothing.
  if (text && *text) text_ = new Buffer(text);
}

CString::CString(const char16_t* text, int length) {
  if (text && length > 0) text_ = new Buffer(std::u16string(text, static_cast<std::size_t>(length)));
}

CString::CString(std::u16string_view text) {
  if (!text.empty()) text_ = new Buffer(std::u16string(text));
}

CString::CString(char16_t ch, int repeat) {
  if (repeat > 0) text_ = new Buffer(std::u16string(static_cast<std::size_t>(repeat), ch));
}

CString& CString::operator=(const CString& other) noexcept {
  Retain(other.text_);  // first, so that assigning a text to itself keeps it
  Adopt(other.text_);
  return *this;
}

CString& CString::operator=(CString&& other) noexcept {
  // Without this check, a move into itself would drop this object's own reference in Adopt and
  // then leave it empty.
  if (this != &other) {
    Adopt(other.text_);
    other.text_ = nullptr;
  }
  return *this;
}

void CString::Adopt(Buffer* buffer) noexcept {
  // The old text is released before the pointer changes, so a caller passing this same buffer must
  // have retained it first, as operator= and operator+= do.
  Release(text_);
  text_ = buffer;
}

void CString::Empty() {
  Adopt(nullptr);
}

// The count can only rise through a copy of this object, which nobody makes
// while this thread changes it, so a 1 stays 1. Acquire pairs with the
// release in the other owners' decrements: their reads of the text happen
// before the writes the caller is about to make in place.
bool CString::SoleOwner() const {
  return text_ && text_->owners.load(std::memory_order_acquire) == 1;
}

// Afterwards text_ is non-null and owned by this object alone, so the returned string can change
// without other copies seeing it; an empty string gets a new, empty buffer.
std::u16string& CString::Writable() {
  if (!text_) {
    text_ = new Buffer(std::u16string());
  } else if (!SoleOwner()) {
    // Example: after b = a, both share one buffer with a count of 2; a.SetAt copies the text here,
    // so b keeps its old content.
    Adopt(new Buffer(text_->text));
  }
  return text_->text;
}

void CString::ReplaceText(std::u16string&& result) {
  if (result.empty()) {
    Empty();
  } else if (SoleOwner()) {
    // The swap reuses the owned buffer; its old text leaves with result and is freed when result
    // goes out of scope.
    text_->text.swap(result);
  } else {
    Adopt(new Buffer(std::move(result)));
  }
}

CString CString::FromUtf8(std::string_view utf8) {
  CString result;
  if (utf8.empty()) return result;
  result.text_ = new Buffer(std::u16string());
  Platform::Utf8Codec::Decode(utf8, result.text_->text);
  return result;
}

std::string CString::ToUtf8() const {
  return Platform::Utf8Codec::Encode(View());
}

// --- access and search ------------------------------------------------------

char16_t CString::GetAt(int index) const {
  // GetLength is 0 for a null text_, so text_ is non-null past this check.
  if (index < 0 || index >= GetLength()) return 0;
  return text_->text[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char16_t ch) {
  if (index < 0 || index >= GetLength()) return;
  Writable()[static_cast<std::size_t>(index)] = ch;
}

int CString::Find(char16_t ch, int start) const {
  if (start < 0) start = 0;
  // Unlike the substring search, a start equal to the length already returns -1.
  if (start >= GetLength()) return -1;
  const std::size_t hit = View().find(ch, static_cast<std::size_t>(start));
  return hit == std::u16string_view::npos ? -1 : static_cast<int>(hit);
}

int CString::Find(std::u16string_view sub, int start) const {
  if (start < 0) start = 0;
  // A start equal to the length still searches, so an empty sub is found there: Find(u"", 3) on
  // "abc" returns 3.
  if (start > GetLength()) return -1;
  const std::size_t hit = View().find(sub, static_cast<std::size_t>(start));
  return hit == std::u16string_view::npos ? -1 : static_cast<int>(hit);
}

int CString::ReverseFind(char16_t ch) const {
  const std::size_t hit = View().rfind(ch);
  return hit == std::u16string_view::npos ? -1 : static_cast<int>(hit);
}

CString CString::Mid(int first) const {
  // INT_MAX means up to the end; the two-argument Mid clamps it to the remaining length.
  return Mid(first, INT_MAX);
}

CString CString::Mid(int first, int count) const {
  const int length = GetLength();
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  // Example: Mid(1, 10) on "abc" clamps count to 2 and returns "bc".
  if (first >= length) return CString();
  if (count > length - first) count = length - first;
  // The whole text is shared rather than copied.
  if (first == 0 && count == length) return *this;
  return CString(View().substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Left(int count) const {
  if (count <= 0) return CString();
  if (count >= GetLength()) return *this;
  return CString(View().substr(0, static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
  const int length = GetLength();
  if (count <= 0) return CString();
  if (count >= length) return *this;
  // Example: Right(2) on "abcd" takes the substring from index 2, "cd".
  return CString(View().substr(static_cast<std::size_t>(length - count)));
}

// --- changes ----------------------------------------------------------------

CString& CString::MakeUpper() {
  const std::u16string_view view = View();
  std::size_t i = 0;
  while (i < view.size() && ToUpperUnit(view[i]) == view[i]) ++i;
  if (i == view.size()) return *this;  // nothing changes: keep sharing
  std::u16string& text = Writable();
  // Units before i already map to themselves, so conversion starts at the first one that changes,
  // on the text Writable may just have copied.
  for (; i < text.size(); ++i) text[i] = ToUpperUnit(text[i]);
  return *this;
}

CString& CString::MakeLower() {
  const std::u16string_view view = View();
  std::size_t i = 0;
  while (i < view.size() && ToLowerUnit(view[i]) == view[i]) ++i;
  if (i == view.size()) return *this;
  std::u16string& text = Writable();
  for (; i < text.size(); ++i) text[i] = ToLowerUnit(text[i]);
  return *this;
}

CString& CString::Trim() {
  // The right end is cut first, so TrimLeft's erase moves only the text that remains.
  return TrimRight().TrimLeft();
}

CString& CString::TrimLeft() {
  const std::u16string_view view = View();
  std::size_t first = 0;
  while (first < view.size() && IsTrimSpace(view[first])) ++first;
  if (first == 0) return *this;
  // A text of nothing but white space becomes the null empty string rather than an empty buffer.
  if (first == view.size()) {
    Empty();
  } else if (SoleOwner()) {
    text_->text.erase(0, first);
  } else {
    // A shared text is copied without its leading spaces instead of being detached whole and then
    // erased.
    Adopt(new Buffer(std::u16string(view.substr(first))));
  }
  return *this;
}

CString& CString::TrimRight() {
  const std::u16string_view view = View();
  std::size_t end = view.size();
  while (end > 0 && IsTrimSpace(view[end - 1])) --end;
  if (end == view.size()) return *this;
  if (end == 0) {
    Empty();
  } else if (SoleOwner()) {
    text_->text.resize(end);
  } else {
    Adopt(new Buffer(std::u16string(view.substr(0, end))));
  }
  return *this;
}

int CString::Replace(std::u16string_view from, std::u16string_view to) {
  // An empty pattern would match at every position, so it changes nothing and counts 0.
  if (from.empty()) return 0;
  const std::u16string_view view = View();
  if (from == to) {  // nothing changes; count the occurrences only
    int count = 0;
    // Counting resumes after each match, so "aaa" holds "aa" once, just as the replacement below
    // would find it.
    for (std::size_t hit = view.find(from); hit != std::u16string_view::npos; hit = view.find(from, hit + from.size()))
      ++count;
    return count;
  }
  // The result is built apart, so from and to may point into this text.
  std::u16string result;
  std::size_t done = 0;
  int count = 0;
  // The search resumes after the previous match, so matches never overlap: "aaa" with "aa"
  // replaced by "b" gives "ba" and a count of 1.
  for (std::size_t hit = view.find(from); hit != std::u16string_view::npos; hit = view.find(from, done)) {
    // Reserves on the first match only, so a text without matches allocates nothing.
    if (count == 0) result.reserve(view.size() + (to.size() > from.size() ? to.size() - from.size() : 0) * 4);
    result.append(view.substr(done, hit - done));
    result.append(to);
    done = hit + from.size();
    ++count;
  }
  // Without a match the buffer stays untouched and shared.
  if (count == 0) return 0;
  result.append(view.substr(done));
  ReplaceText(std::move(result));
  return count;
}

int CString::Replace(char16_t from, char16_t to) {
  const std::u16string_view view = View();
  const std::size_t first = view.find(from);
  if (first == std::u16string_view::npos) return 0;
  // Counting starts at the first match found above; when from equals to, the count is returned
  // without detaching the text.
  const int count = static_cast<int>(std::count(view.begin() + static_cast<std::ptrdiff_t>(first), view.end(), from));
  if (from == to) return count;
  std::u16string& text = Writable();
  // Units before the first match cannot match, so replacement starts there in the writable copy.
  std::replace(text.begin() + static_cast<std::ptrdiff_t>(first), text.end(), from, to);
  return count;
}

// --- comparison -------------------------------------------------------------

int CString::Compare(std::u16string_view other) const {
  const int result = View().compare(other);
  // Reduces the library's result to -1, 0 or 1.
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int CString::CompareNoCase(std::u16string_view other) const {
  const std::u16string_view view = View();
  const std::size_t common = std::min(view.size(), other.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Both sides are lowered with ToLowerUnit and compared by those units: "abc" against "ABD"
    // compares c with d and gives -1.
    const char16_t a = ToLowerUnit(view[i]);
    const char16_t b = ToLowerUnit(other[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (view.size() == other.size()) return 0;
  // With equal prefixes the shorter text sorts first.
  return view.size() < other.size() ? -1 : 1;
}

// --- formatting ---------------------------------------------------------------

CString& CString::FormatList(const char16_t* pattern, const FormatArg* args, std::size_t count) {
  // Built apart: the pattern and the arguments may be views of this text.
  std::u16string result = FormatText(pattern, args, count);
  ReplaceText(std::move(result));
  return *this;
}

// --- concatenation ----------------------------------------------------------

CString& CString::operator+=(const CString& other) {
  if (other.IsEmpty()) return *this;
  if (IsEmpty()) {
    // An empty left side takes other's buffer as one more owner instead of copying it.
    Retain(other.text_);  // share instead of copying
    Adopt(other.text_);
    return *this;
  }
  Writable().append(other.View());
  return *this;
}

CString& CString::operator+=(std::u16string_view other) {
  if (other.empty()) return *this;
  // Tests text_ rather than IsEmpty, so a present but empty buffer is reused through Writable.
  if (!text_) {
    text_ = new Buffer(std::u16string(other));
    return *this;
  }
  Writable().append(other);
  return *this;
}

CString& CString::operator+=(const char16_t* other) {
  // A null pointer appends nothing.
  if (other) *this += std::u16string_view(other);
  return *this;
}

CString& CString::operator+=(char16_t ch) {
  // Writable gives a null text_ a new buffer first, so appending to an empty string works too.
  Writable().push_back(ch);
  return *this;
}

namespace {

std::u16string Join(std::u16string_view a, std::u16string_view b) {
  std::u16string text;
  // One allocation holds both halves.
  text.reserve(a.size() + b.size());
  text.append(a);
  text.append(b);
  return text;
}

}  // namespace

CString operator+(const CString& a, const CString& b) {
  // Returning an operand copies only its buffer pointer and raises the count; the text itself is
  // not copied.
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  CString result;
  // result starts with no text, so ReplaceText stores the joined string in a new buffer.
  result.ReplaceText(Join(a.View(), b.View()));
  return result;
}

CString operator+(const CString& a, const char16_t* b) {
  if (!b || !*b) return a;
  CString result;
  result.ReplaceText(Join(a.View(), b));
  return result;
}

CString operator+(const char16_t* a, const CString& b) {
  if (!a || !*a) return b;
  CString result;
  result.ReplaceText(Join(a, b.View()));
  return result;
}

CString operator+(const CString& a, char16_t b) {
  CString result;
  // There is no shortcut for an empty a: the result is always a new buffer holding at least the
  // one unit.
  result.ReplaceText(Join(a.View(), std::u16string_view(&b, 1)));
  return result;
}

}  // namespace Nuvex

/*
 * Turns a file's bytes into text and text back into bytes. DecodeBytes tries a byte order mark,
 * then unmarked UTF-16 seen from the leading "<?", then the encoding named in a declaration read
 * from the first bytes, and finally UTF-8 when the bytes are valid or Windows-1252 when they are
 * not. ReadDeclaration, NormalisedEncodingName and ClassifyEncoding turn a declaration into an
 * encoding kind, which both decoding and XmlDocument::SaveFile use. Iconv wraps one iconv
 * descriptor for every conversion that is not UTF-8 or UTF-16.
 */
#include "app/xml/XmlEncoding.h"

#include <iconv.h>

#include <cerrno>

#include "platform/Utf8Codec.h"

namespace Zorvane {

namespace {

using Nuvex::CString;

// Only the start of a file is searched for the declaration.
constexpr std::size_t kDeclarationSearch = 1024;
// Names longer than this are refused by NormalisedEncodingName.
constexpr std::size_t kMaxEncodingName = 40;
constexpr char16_t kReplacement = 0xFFFD;

bool IsAsciiAlnum(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// GB2312 files are in practice written with the GBK superset.
std::string IconvName(const std::string& name) {
  return name == "GB2312" ? std::string("GBK") : name;
}

// Owns one descriptor and closes it only when iconv_open succeeded. Copying is disabled so that
// the descriptor is never closed twice.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (Valid()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of `in`; an unconvertible sequence either fails the whole
  // conversion (strict) or is skipped one byte at a time, with `replacement`
  // appended in its place.
  bool Convert(std::string_view in, std::string& out, bool strict, std::string_view replacement) {
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char buffer[16 * 1024];
    for (;;) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      const bool flushing = inLeft == 0;
      const std::size_t rc =
          flushing ? iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) : iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      if (rc != static_cast<std::size_t>(-1)) {
        if (flushing) return true;
        continue;
      }
      // E2BIG means the chunk is full; it has already been appended, so the loop simply goes on
      // with an empty chunk.
      if (errno == E2BIG) continue;
      // An error while flushing fails even a non-strict conversion.
      if (strict || flushing) return false;
      // Skips one byte of the bad sequence and retries from the next byte, so a sequence of
      // several bytes may yield several replacements.
      if (errno == EILSEQ && inLeft > 0) {
        out += replacement;
        ++inPtr;
        --inLeft;
      } else {
        // EINVAL: the input ends inside a sequence.
        out += replacement;
        // Emptying the input sends the next pass into the flush.
        inLeft = 0;
      }
    }
  }

 private:
  iconv_t cd_;
};

// Pairs bytes into code units without checking surrogates. In little-endian order the bytes 0x3C
// 0x00 become '<'.
CString FromUtf16Bytes(std::string_view bytes, bool bigEndian) {
  std::u16string text;
  text.reserve(bytes.size() / 2 + 1);
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    text += static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  }
  if (i < bytes.size()) text += kReplacement;  // an odd last byte
  return CString(text);
}

std::optional<CString> DecodeWithIconv(std::string_view bytes, const std::string& encoding) {
  Iconv converter("UTF-16LE", encoding.c_str());
  if (!converter.Valid()) return std::nullopt;
  std::string utf16;
  // The conversion is not strict, so undecodable bytes become replacement characters; only a
  // failed flush gives nullopt.
  if (!converter.Convert(bytes, utf16, false, std::string_view("\xFD\xFF", 2))) return std::nullopt;
  return FromUtf16Bytes(utf16, false);
}

}  // namespace

// "<?xml?" is Malformed, and "<?xml" followed by anything other than a blank gives None. After
// "<?xml " the state stays Malformed until "?>" is reached. Example: "<?xml version='1.0'
// encoding=\"latin1\"?>" gives Sound, length 39 and encoding "latin1", while "<?xml ?>" gives
// Sound with no encoding.
XmlEncoding::Declaration XmlEncoding::ReadDeclaration(std::u16string_view text) {
  Declaration d;
  if (!text.starts_with(u"<?xml") || text.size() < 6) return d;
  if (text[5] == u'?') {
    d.state = Declaration::State::Malformed;
    return d;
  }
  if (!IsXmlSpace(text[5])) return d;  // another instruction, such as "<?xml-stylesheet"
  d.state = Declaration::State::Malformed;
  std::size_t pos = 5;
  for (;;) {
    const std::size_t before = pos;
    while (pos < text.size() && IsXmlSpace(text[pos])) ++pos;
    if (pos + 1 < text.size() && text[pos] == u'?' && text[pos + 1] == u'>') {
      d.length = pos + 2;
      d.state = Declaration::State::Sound;
      return d;
    }
    // Example: in "version='1.0'encoding=..." no blank follows the first value, so the result is
    // Malformed.
    if (pos == before) return d;  // pseudo-attributes need a blank between them
    const std::size_t nameStart = pos;
    while (pos < text.size() && (IsAsciiAlnum(text[pos]) || text[pos] == u'_' || text[pos] == u'-')) ++pos;
    if (pos == nameStart) return d;
    const std::u16string_view name = text.substr(nameStart, pos - nameStart);
    while (pos < text.size() && IsXmlSpace(text[pos])) ++pos;
    if (pos >= text.size() || text[pos] != u'=') return d;
    ++pos;
    while (pos < text.size() && IsXmlSpace(text[pos])) ++pos;
    if (pos >= text.size() || (text[pos] != u'"' && text[pos] != u'\'')) return d;
    const char16_t quote = text[pos++];
    // Values take no escapes; the value ends at the next matching quote.
    const std::size_t end = text.find(quote, pos);
    if (end == std::u16string_view::npos) return d;
    const std::u16string_view value = text.substr(pos, end - pos);
    // The parser ends the declaration at the first "?>", quoted or not.
    if (value.find(u'<') != std::u16string_view::npos || value.find(u"?>") != std::u16string_view::npos) return d;
    // Any other name is skipped, and a repeated encoding keeps the last value.
    if (name == u"encoding") d.encoding = std::u16string(value);
    pos = end + 1;
  }
}

// "utf-8" gives "UTF-8", while "ISO-8859-1//TRANSLIT" gives "" because '/' is refused.
std::string XmlEncoding::NormalisedEncodingName(std::u16string_view name) {
  if (name.empty() || name.size() > kMaxEncodingName) return {};
  std::string ascii;
  for (const char16_t c : name) {
    if (!IsAsciiAlnum(c) && c != u'-' && c != u'_' && c != u'.' && c != u':') return {};
    ascii += static_cast<char>(c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c);
  }
  return ascii;
}

// The comparisons are exact and upper-case, so names must first pass through
// NormalisedEncodingName.
XmlEncoding::EncodingKind XmlEncoding::ClassifyEncoding(const std::string& name) {
  if (name.empty()) return EncodingKind::Invalid;
  if (name == "UTF-8" || name == "UTF8") return EncodingKind::Utf8;
  // Plain UTF-16 is written little-endian, the way Windows programs write it;
  // reading tells the two orders apart by the first bytes.
  if (name == "UTF-16" || name == "UTF16" || name == "UTF-16LE" || name == "UTF16LE") return EncodingKind::Utf16Le;
  if (name == "UTF-16BE" || name == "UTF16BE") return EncodingKind::Utf16Be;
  return EncodingKind::Other;
}

// Two bytes per code unit, in the order asked for, with no byte order mark.
std::string XmlEncoding::ToUtf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t c : text) {
    const char high = static_cast<char>(c >> 8);
    const char low = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// Converts the probe strictly and requires the bytes to come out unchanged; an encoding that adds
// bytes, as UTF-16 does, or changes any of them fails.
bool XmlEncoding::IsAsciiCompatible(const std::string& encoding) {
  Iconv converter(encoding.c_str(), "UTF-8");
  std::string probe;
  return converter.Valid() && converter.Convert("<?xml version=", probe, true, {}) && probe == "<?xml version=";
}

// Output is appended to `out`, which is not cleared first.
bool XmlEncoding::EncodeFromUtf8(std::string_view utf8, const std::string& encoding, std::string& out) {
  Iconv converter(IconvName(encoding).c_str(), "UTF-8");
  return converter.Convert(utf8, out, true, {});
}

std::optional<CString> XmlEncoding::DecodeBytes(std::string_view bytes, std::string& problem) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return CString::FromUtf8(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return FromUtf16Bytes(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return FromUtf16Bytes(bytes.substr(2), true);
  // Without a mark, UTF-16 shows in the first two characters "<?".
  if (bytes.starts_with(std::string_view("<\0?\0", 4))) return FromUtf16Bytes(bytes, false);
  if (bytes.starts_with(std::string_view("\0<\0?", 4))) return FromUtf16Bytes(bytes, true);

  std::u16string head;
  // Each byte is widened to one code unit, so an ASCII declaration reads correctly whatever the
  // encoding of the rest. Non-ASCII bytes can only make the name odd, and NormalisedEncodingName
  // then refuses it.
  for (const char c : bytes.substr(0, kDeclarationSearch)) head += static_cast<char16_t>(static_cast<unsigned char>(c));
  const Declaration declaration = ReadDeclaration(head);
  if (declaration.state == Declaration::State::Sound && !declaration.encoding.empty()) {
    const std::string name = NormalisedEncodingName(declaration.encoding);
    switch (ClassifyEncoding(name)) {
      case EncodingKind::Utf8:
        return CString::FromUtf8(bytes);
      case EncodingKind::Other:
        // An encoding unknown to iconv is an error rather than a cue to guess.
        if (!Iconv("UTF-16LE", IconvName(name).c_str()).Valid()) {
          problem = "unsupported encoding " + name;
          return std::nullopt;
        }
        // An encoding that does not keep ASCII as it is cannot be the one
        // the declaration was just read in: the label is wrong, so guess.
        if (!IsAsciiCompatible(name)) break;
        if (auto text = DecodeWithIconv(bytes, IconvName(name))) return text;
        problem = "cannot decode the declared encoding " + name;
        return std::nullopt;
      case EncodingKind::Invalid:
        problem = "unsupported encoding in the XML declaration";
        return std::nullopt;
      default:
        break;  // UTF-16 declared over ASCII bytes: mislabelled
    }
  }
  // Reached with no declaration, a declaration without an encoding, or a mislabelled one.
  if (Platform::Utf8Codec::IsValid(bytes)) return CString::FromUtf8(bytes);
  if (auto text = DecodeWithIconv(bytes, "CP1252")) return text;
  problem = "cannot decode the text as Windows-1252";
  return std::nullopt;
}

}  // namespace Zorvane

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/core/CString.h"

namespace Zorvane {

// How XmlDocument tells the encoding of a file and converts its bytes: the
// byte order mark, else the encoding named in the XML declaration, else
// UTF-8 when the bytes are valid UTF-8 and Windows-1252 when not. Encodings
// other than UTF-8 and UTF-16 go through iconv. Holds no state.
class XmlEncoding {
 public:
  struct Declaration {
    enum class State { None, Sound, Malformed };
    State state = State::None;
    std::size_t length = 0;  // through "?>"
    std::u16string encoding;
  };

  enum class EncodingKind { Utf8, Utf16Le, Utf16Be, Other, Invalid };

  static bool IsXmlSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

  // The XML declaration at the very start of `text`. Its pseudo-attributes are
  // read loosely (any order, version not required); only the encoding matters.
  static Declaration ReadDeclaration(std::u16string_view text);

  // Upper-cased ASCII name, or "" when the name could carry iconv's "//"
  // suffixes (which would transliterate or drop characters) or anything odd.
  static std::string NormalisedEncodingName(std::u16string_view name);
  // Invalid for "", the other kinds by a normalised name.
  static EncodingKind ClassifyEncoding(const std::string& name);

  // Whether an encoding writes "<?xml" as ASCII bytes, so that its declaration
  // can be read before the text is decoded. False for an unknown encoding.
  static bool IsAsciiCompatible(const std::string& encoding);

  static std::string ToUtf16Bytes(std::u16string_view text, bool bigEndian);
  // Appends `utf8` converted to `encoding` (a normalised name) to `out`;
  // false when the encoding is unknown or a character has no form in it.
  static bool EncodeFromUtf8(std::string_view utf8, const std::string& encoding, std::string& out);

  // Decodes a file's bytes; nullopt (with `problem` set) only for a declared
  // encoding that cannot be decoded.
  static std::optional<Nuvex::CString> DecodeBytes(std::string_view bytes, std::string& problem);
};

}  // namespace Zorvane

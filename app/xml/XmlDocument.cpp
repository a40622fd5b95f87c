/*
 * Loads XML from a file, raw bytes or decoded text into a pugixml tree and checks what the parser
 * lets through: one root, no text outside it, no repeated attribute, the declaration only at the
 * start, and limits on size, markup and depth. The declaration is kept aside as text, and
 * Serialise writes it back ahead of the tree, with CRLF line breaks. A cursor of three nodes
 * (parent, current, childPosition) lets callers find, enter, leave and add elements and
 * attributes. A failed load empties the tree and leaves its message in `result`. SaveFile encodes
 * the serialised text in the encoding named by the kept declaration and writes it atomically.
 */
#include "app/xml/XmlDocument.h"

#include <algorithm>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "app/xml/XmlEncoding.h"
#include "platform/AtomicFile.h"

namespace Zorvane {

namespace {

using Nuvex::CString;

// Comments and character data are kept and written back; processing
// instructions and the document type are skipped. The declaration is checked
// here for its place and kept by this class. Fragment mode makes text outside
// the root visible, so that it can be refused instead of silently dropped.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol |
                                   pugi::parse_wconv_attribute | pugi::parse_comments | pugi::parse_ws_pcdata_single |
                                   pugi::parse_fragment | pugi::parse_declaration;

using Declaration = XmlEncoding::Declaration;
using EncodingKind = XmlEncoding::EncodingKind;

// Element and attribute names as the parser reads them back.
bool IsValidName(std::u16string_view name) {
  if (name.empty()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    const bool start = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' || c >= 0x80;
    const bool more = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
    // The first unit must be a letter, '_', ':' or any unit from 0x80 up, and later units may also
    // be digits, '-' or '.'; so "a1" and "x.y" pass, while "1a", "-x" and "" fail.
    if (!start && !(i > 0 && more)) return false;
  }
  return true;
}

// Writes a byte as a decimal reference: a TAB (9) in a value becomes "&#9;".
void AppendCharacterReference(std::string& out, unsigned char c) {
  out += "&#";
  out += std::to_string(c);
  out += ';';
}

// Attribute values and element text escape alike, except for the quotes,
// which only values need, and for TAB and LF: a reader turns them into
// blanks in values but keeps them in text (a raw CR becomes LF in both).
void AppendEscaped(std::string& out, const char* text, bool attributeValue) {
  // Walks the UTF-8 bytes one at a time. Bytes from 0x80 up reach the default case and are copied
  // unchanged, so multi-byte characters pass through whole.
  for (const char* p = text; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '\'':
      case '"':
        if (attributeValue)
          out += c == '"' ? "&quot;" : "&apos;";
        else
          out += static_cast<char>(c);
        break;
      default:
        // A CR is below 0x20 and is neither TAB nor LF, so it becomes "&#13;" in text as well, and
        // a reader keeps it instead of turning it into LF.
        if (c < 0x20 && (attributeValue || (c != '\t' && c != '\n')))
          AppendCharacterReference(out, c);
        else
          out += static_cast<char>(c);
    }
  }
}

// An empty string counts as blank.
bool IsBlank(const char* text) {
  for (const char* p = text; *p; ++p)
    if (!XmlEncoding::IsXmlSpace(static_cast<unsigned char>(*p))) return false;
  return true;
}

// The text the parser keeps: blanks only when they are all an element
// holds, since between other nodes they are layout.
bool IsKeptText(const pugi::xml_node& node) {
  // Example: in "<a> </a>" the blank is a's only child and is kept, while in "<a> <b/> </a>" both
  // blanks have siblings and count as layout.
  if (node.type() == pugi::node_cdata) return true;
  if (node.type() != pugi::node_pcdata) return false;
  return !IsBlank(node.value()) || (!node.previous_sibling() && !node.next_sibling());
}

// Whitespace in an element that holds text is part of that text, so such an
// element gets no added line breaks.
bool HoldsText(const pugi::xml_node& element) {
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
    if (IsKeptText(child)) return true;
  return false;
}

// Collects views of the names, sorts them and looks for two equal neighbours, so any name given
// twice is found in O(n log n) time.
bool HasDuplicateAttribute(const pugi::xml_node& element) {
  std::vector<std::string_view> names;
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) names.emplace_back(a.name());
  if (names.size() < 2) return false;
  std::sort(names.begin(), names.end());
  return std::adjacent_find(names.begin(), names.end()) != names.end();
}

// Pre-order steps without recursion: documents may nest far deeper than a
// stack would allow. Returns the next node after `node` and its whole
// subtree, adjusting `depth` and calling `leave` for every element closed on
// the way up; null at the end of the document.
template <typename Leave>
pugi::xml_node NextAfterSubtree(pugi::xml_node node, int& depth, Leave&& leave) {
  // Climbs while the node is the last of its siblings, taking one level off `depth` and closing
  // one element for each climb.
  while (!node.next_sibling()) {
    node = node.parent();
    --depth;
    // Reaching the document node means the whole tree has been walked; `leave` is never called for
    // the document node itself.
    if (!node || node.type() == pugi::node_document) return {};
    leave(node);
  }
  return node.next_sibling();
}

}  // namespace

// Holds the tree, the buffer it was parsed from and the cursor. `parent` is the node whose
// children the cursor walks, `current` is the selected child (null when none is selected yet), and
// `childPosition` is the child of `current` at which EnterElement resumes.
class XmlDocument::Impl {
 public:
  Impl() { ResetCursor(); }

  bool Parse(const CString& text);
  bool Fail(std::string problem);
  void ResetCursor();
  std::string Serialise() const;
  std::string DeclaredEncoding() const;
  int DepthOf(pugi::xml_node node) const;

  pugi::xml_document doc;
  // The parsed text: names and values of loaded nodes point into it.
  std::string source;
  std::u16string declaration;  // as it stood in the text, through "?>"
  pugi::xml_node parent;       // the document node at the document level
  // When this is null, FindElement searches from the first child and AddElement appends at the
  // end.
  pugi::xml_node current;
  // LeaveElement sets this to the child just left, so that entering the same element again
  // continues after that child.
  pugi::xml_node childPosition;
  // The message of the last failed load or save; it is cleared after a successful one.
  std::string result;
};

// Must run after every doc.reset(), because `parent` holds the document's node.
void XmlDocument::Impl::ResetCursor() {
  parent = doc;
  current = pugi::xml_node();
  childPosition = pugi::xml_node();
}

// Leaves `declaration` as it is; Parse, LoadBytes and LoadFile clear it themselves before they
// fail.
bool XmlDocument::Impl::Fail(std::string problem) {
  doc.reset();
  // Swapping with an empty string frees the buffer's memory, which clear() might keep.
  std::string().swap(source);
  ResetCursor();
  result = std::move(problem);
  return false;
}

// The steps run in order: drop the mark, check the size in UTF-16 units, read the declaration,
// convert to UTF-8, check the size in bytes, bound the markup count, parse, then walk the tree to
// check its shape.
bool XmlDocument::Impl::Parse(const CString& whole) {
  doc.reset();
  std::string().swap(source);
  declaration.clear();
  ResetCursor();
  std::u16string_view text = whole.View();
  const bool marked = text.starts_with(u"\uFEFF");
  if (marked) text.remove_prefix(1);
  // This check runs before conversion, so an oversized text is refused before its UTF-8 copy is
  // made. The UTF-8 copy can still be longer, so it is checked again at 178.
  if (text.size() > kMaxInputBytes) return Fail("the document is larger than 16 MiB");

  const Declaration head = XmlEncoding::ReadDeclaration(text);
  if (head.state == Declaration::State::Malformed) return Fail("malformed XML declaration");
  if (head.state == Declaration::State::Sound) declaration = std::u16string(text.substr(0, head.length));

  source = whole.ToUtf8();
  // U+FEFF takes three bytes in UTF-8, so erasing three bytes drops the mark from the converted
  // text as well.
  if (marked) source.erase(0, 3);
  if (source.size() > kMaxInputBytes) return Fail("the document is larger than 16 MiB");
  // Each element needs a '<' and each attribute an '=', so this count is an upper bound on the
  // number of nodes and is checked before any node is built. A '<' or '=' inside text or comments
  // also counts, which only makes the bound stricter.
  const std::size_t markup = static_cast<std::size_t>(std::count(source.begin(), source.end(), '<')) +
                             static_cast<std::size_t>(std::count(source.begin(), source.end(), '='));
  if (markup > kMaxMarkup) return Fail("the document has too many elements or attributes");
  const pugi::xml_parse_result parsed =
      doc.load_buffer_inplace(source.data(), source.size(), kParseOptions, pugi::encoding_utf8);
  if (!parsed)
    return Fail(std::string("XML error at byte ") + std::to_string(parsed.offset) + ": " + parsed.description());

  int roots = 0;
  // Depth 1 is the document level, where the root and any top-level comments sit.
  int depth = 1;
  for (pugi::xml_node node = doc.first_child(); node;) {
    switch (node.type()) {
      case pugi::node_declaration:
        // The parser's declaration node must come first and match a declaration that
        // ReadDeclaration judged Sound at the very start of the text. A declaration after a
        // comment, or after leading blanks that ReadDeclaration did not accept, fails here.
        if (depth != 1 || node != doc.first_child() || head.state != Declaration::State::Sound)
          return Fail("an XML declaration that is not at the start");
        break;
      case pugi::node_pcdata:
      case pugi::node_cdata:
        // At the document level CDATA is always refused, but plain text only when it is not blank,
        // so line breaks around the root pass.
        if (depth == 1 && (node.type() == pugi::node_cdata || !IsBlank(node.value())))
          return Fail("text outside the root element");
        break;
      case pugi::node_element:
        // The depth is checked as each element is reached, before the walk descends into it.
        if (depth > kMaxDepth) return Fail("elements nested deeper than 256 levels");
        if (depth == 1 && ++roots > 1) return Fail("more than one root element");
        if (HasDuplicateAttribute(node)) return Fail("an attribute given twice in one element");
        if (pugi::xml_node child = node.first_child()) {
          node = child;
          ++depth;
          continue;
        }
        break;
      default:
        break;
    }
    // Parsing needs only the depth count, so closing an element does nothing here.
    node = NextAfterSubtree(node, depth, [](pugi::xml_node) {});
  }
  if (roots == 0) return Fail("no root element");
  // The declaration node is removed from the tree; Serialise writes the kept `declaration` text
  // instead.
  if (doc.first_child().type() == pugi::node_declaration) doc.remove_child(doc.first_child());
  result.clear();
  return true;
}

// Writes the declaration, then the elements with no indentation. Each start tag that has children,
// each end tag, each empty element and each comment is followed by CRLF, except inside an element
// that holds text, where added whitespace would change the text. Example: <a><b x="1"/></a>
// becomes "<a>\r\n<b x=\"1\"/>\r\n</a>\r\n".
std::string XmlDocument::Impl::Serialise() const {
  std::string out = CString(declaration).ToUtf8();
  if (!out.empty()) out += "\r\n";
  // One entry per open element: whether its children go without line breaks.
  std::vector<bool> compact;
  auto lineEnd = [&] {
    if (compact.empty() || !compact.back()) out += "\r\n";
  };
  auto closeElement = [&](pugi::xml_node element) {
    compact.pop_back();
    out += "</";
    out += element.name();
    out += '>';
    lineEnd();
  };
  int depth = 1;
  for (pugi::xml_node node = doc.first_child(); node;) {
    switch (node.type()) {
      case pugi::node_element:
        out += '<';
        out += node.name();
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
          out += ' ';
          out += a.name();
          out += "=\"";
          AppendEscaped(out, a.value(), true);
          out += '"';
        }
        if (pugi::xml_node child = node.first_child()) {
          out += '>';
          // A start tag pushes an entry here, and closeElement pops it, so `compact.back()` always
          // describes the innermost open element.
          compact.push_back(HoldsText(node));
          if (!compact.back()) out += "\r\n";
          node = child;
          ++depth;
          continue;
        }
        out += "/>";
        lineEnd();
        break;
      case pugi::node_pcdata:
        // Blanks that the parser treated as layout are dropped by the same rule; text at the
        // document level (depth 1) is never written.
        if (depth > 1 && IsKeptText(node)) AppendEscaped(out, node.value(), false);
        break;
      case pugi::node_cdata:
        // CDATA content is written raw, without escaping.
        out += "<![CDATA[";
        out += node.value();
        out += "]]>";
        break;
      case pugi::node_comment:
        out += "<!--";
        out += node.value();
        out += "-->";
        lineEnd();
        break;
      default:
        break;
    }
    node = NextAfterSubtree(node, depth, closeElement);
  }
  return out;
}

// Reads the encoding again from the kept declaration. With no declaration, or no encoding in it,
// the result is "UTF-8". A name that NormalisedEncodingName rejects comes back as "", which
// ClassifyEncoding reports as Invalid.
std::string XmlDocument::Impl::DeclaredEncoding() const {
  const Declaration d = XmlEncoding::ReadDeclaration(declaration);
  return d.encoding.empty() ? std::string("UTF-8") : XmlEncoding::NormalisedEncodingName(d.encoding);
}

// A root element has depth 1, its child depth 2, and the document node depth 0, matching the depth
// counted in Parse.
int XmlDocument::Impl::DepthOf(pugi::xml_node node) const {
  int depth = 0;
  for (; node && node.type() != pugi::node_document; node = node.parent()) ++depth;
  return depth;
}

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

// The text is already decoded, so no encoding is detected here; the declaration's encoding matters
// only when the document is saved.
bool XmlDocument::SetDocumentText(const CString& text) {
  return impl_->Parse(text.View());
}

bool XmlDocument::LoadBytes(std::string_view bytes) {
  if (bytes.size() > kMaxInputBytes) {
    // Fail keeps the declaration; without this clear, the previous document's declaration would be
    // written ahead of the empty tree.
    impl_->declaration.clear();
    return impl_->Fail("the document is larger than 16 MiB");
  }
  std::string problem;
  const std::optional<CString> text = XmlEncoding::DecodeBytes(bytes, problem);
  if (!text) {
    impl_->declaration.clear();
    return impl_->Fail(problem);
  }
  return impl_->Parse(*text);
}

bool XmlDocument::LoadFile(const std::string& path) {
  std::string bytes;
  if (!Platform::ReadWholeFile(path, bytes, kMaxInputBytes)) {
    impl_->declaration.clear();
    return impl_->Fail("cannot read " + path + " (missing, unreadable or larger than 16 MiB)");
  }
  // LoadBytes checks the size again and detects the encoding.
  return LoadBytes(bytes);
}

// The encoding comes from the current declaration, not from how the file was read. UTF-16 output
// gets no byte order mark; a UTF-16 kind is possible only when a declaration is present, and
// DecodeBytes recognises such files by their leading "<?".
bool XmlDocument::SaveFile(const std::string& path) {
  const CString text = GetDocumentText();
  const std::string encoding = impl_->DeclaredEncoding();
  std::string bytes;
  switch (XmlEncoding::ClassifyEncoding(encoding)) {
    case EncodingKind::Utf8:
      bytes = text.ToUtf8();
      break;
    case EncodingKind::Utf16Le:
    case EncodingKind::Utf16Be:
      bytes = XmlEncoding::ToUtf16Bytes(text.View(), XmlEncoding::ClassifyEncoding(encoding) == EncodingKind::Utf16Be);
      break;
    case EncodingKind::Other: {
      // A file whose declaration cannot be read back before decoding would
      // never load again.
      if (!XmlEncoding::IsAsciiCompatible(encoding)) {
        impl_->result = "cannot write a document in " + encoding;
        return false;
      }
      // The conversion is strict, so a single character that has no form in the encoding refuses
      // the whole save.
      if (!XmlEncoding::EncodeFromUtf8(text.ToUtf8(), encoding, bytes)) {
        impl_->result = "the document has characters that " + encoding + " cannot represent";
        return false;
      }
      break;
    }
    case EncodingKind::Invalid:
      impl_->result = "unsupported encoding in the XML declaration";
      return false;
  }
  // The file is written only after every byte has been produced, so a failed encoding leaves any
  // existing file untouched.
  if (!Platform::WriteFileAtomically(path, bytes)) {
    impl_->result = "cannot write " + path;
    return false;
  }
  impl_->result.clear();
  return true;
}

// Searches forward from the sibling after `current`, or from the parent's first child when nothing
// is selected, so repeated calls with one name step through same-named siblings. In
// <r><a/><b/><a/></r>, a third FindElement("a") returns false and leaves the second a selected.
// Names are compared exactly as UTF-8.
bool XmlDocument::FindElement(const CString& name) {
  const std::string wanted = name.ToUtf8();
  Impl& d = *impl_;
  for (pugi::xml_node node = d.current ? d.current.next_sibling() : d.parent.first_child(); node;
       node = node.next_sibling()) {
    if (node.type() == pugi::node_element && wanted == node.name()) {
      d.current = node;
      d.childPosition = pugi::xml_node();
      return true;
    }
  }
  return false;
}

// The selected element becomes the parent. Its remembered child, or null, becomes the new
// `current`, from which the next search starts.
bool XmlDocument::EnterElement() {
  Impl& d = *impl_;
  if (!d.current) return false;
  d.parent = d.current;
  d.current = d.childPosition;
  d.childPosition = pugi::xml_node();
  return true;
}

// At the document level it returns false. Otherwise the element left becomes `current` again, and
// its selected child is remembered for the next EnterElement.
bool XmlDocument::LeaveElement() {
  Impl& d = *impl_;
  if (d.parent.type() == pugi::node_document) return false;
  d.childPosition = d.current;
  d.current = d.parent;
  d.parent = d.parent.parent();
  return true;
}

CString XmlDocument::GetAttribute(const CString& name) const {
  const Impl& d = *impl_;
  // An empty result means no selection, no such attribute or an empty value; these cases look the
  // same to the caller.
  if (!d.current) return CString();
  const std::string wanted = name.ToUtf8();
  for (pugi::xml_attribute a = d.current.first_attribute(); a; a = a.next_attribute())
    if (wanted == a.name()) return CString::FromUtf8(a.value());
  return CString();
}

// Inserts the new element after `current`, or at the end when nothing is selected, and selects it.
// Neither this method nor SetAttribute sets `result` on failure.
bool XmlDocument::AddElement(const CString& name) {
  Impl& d = *impl_;
  if (!IsValidName(name.View())) return false;
  // At the document level, any element already there is the root, and a second root is refused.
  if (d.parent.type() == pugi::node_document) {
    for (pugi::xml_node node = d.parent.first_child(); node; node = node.next_sibling())
      if (node.type() == pugi::node_element) return false;
  } else if (d.DepthOf(d.parent) >= kMaxDepth) {
    return false;
  }
  pugi::xml_node added = d.current ? d.parent.insert_child_after(pugi::node_element, d.current)
                                   : d.parent.append_child(pugi::node_element);
  if (!added) return false;
  if (!added.set_name(name.ToUtf8().c_str())) {
    // Removes the nameless element so that a failure leaves the tree as it was.
    d.parent.remove_child(added);
    return false;
  }
  d.current = added;
  d.childPosition = pugi::xml_node();
  return true;
}

bool XmlDocument::SetAttribute(const CString& name, const CString& value) {
  Impl& d = *impl_;
  // Strings in the tree end at the first NUL, so a value that contains one would be cut short and
  // is refused instead.
  if (!d.current || !IsValidName(name.View()) || value.View().find(u'\0') != std::u16string_view::npos) return false;
  const std::string key = name.ToUtf8();
  const std::string text = value.ToUtf8();
  for (pugi::xml_attribute a = d.current.first_attribute(); a; a = a.next_attribute())
    if (key == a.name()) return a.set_value(text.c_str());
  pugi::xml_attribute added = d.current.append_attribute(key.c_str());
  if (!added) return false;
  if (!added.set_value(text.c_str())) {
    d.current.remove_attribute(added);
    return false;
  }
  return true;
}

CString XmlDocument::GetDocumentText() const {
  return CString::FromUtf8(impl_->Serialise());
}

// The message of the last load or save; it is empty after a success.
CString XmlDocument::GetResult() const {
  return CString::FromUtf8(impl_->result);
}

}  // namespace Zorvane

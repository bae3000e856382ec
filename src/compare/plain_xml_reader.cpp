// The plain XML reader: one pass over the bytes with a table of what each byte may be, no
// decoding into UTF-16, and values copied out only when asked for.
#include "plain_xml_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "plain_xml_bytes.h"
#include "text_lines.h"
#include "utf8_text.h"

using namespace plain_xml;

namespace {

using NotPlain = PlainXmlReader::NotPlain;

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

const char* SkipSpace(const char* p)
{
    while (Is(*p, kSpace))
        ++p;
    return p;
}

// Whether `word` is written at p; read byte by byte, so never past a '>'.
bool Follows(const char* p, std::string_view word)
{
    for (const char c : word)
        if (*p++ != c)
            return false;
    return true;
}

// Past a byte that stopped the scan of a comment or an instruction without ending it: the end
// mark's first byte alone, a '>', a carriage return or a UTF-8 character. Anything else is not
// plain.
const char* PastStopInBody(const char* p, const char* end, char endMarkStart)
{
    const char c = *p;
    if (c == endMarkStart || c == '>' || c == '\r') {
        if (++p == end)
            throw NotPlain{};
        return p;
    }
    if (uint8_t(c) >= 0x80)
        return Utf8Char(p);
    throw NotPlain{};
}

int DigitValue(char c, uint32_t base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The reference at p ('&'): a named entity of XML's five or a character reference. Returns its
// end; appends its character to `out` where one is given.
const char* Reference(const char* p, std::string* out)
{
    ++p;
    uint32_t c = 0;
    if (*p == '#') {
        ++p;
        uint32_t base = 10;
        if (*p == 'x') {
            base = 16;
            ++p;
        }
        const char* const digits = p;
        constexpr int mostDigits = 8;  // fits 32 bits in either base
        for (int digit = DigitValue(*p, base); digit >= 0; digit = DigitValue(*p, base)) {
            if (p - digits == mostDigits)
                throw NotPlain{};
            c = c * base + uint32_t(digit);
            ++p;
        }
        if (p == digits || !Allowed(c))
            throw NotPlain{};
    } else {
        constexpr std::array<std::pair<std::string_view, char>, 5> entities = {
            {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}}};
        const auto entity = std::find_if(entities.begin(), entities.end(),
                                         [p](const auto& named) { return Follows(p, named.first) && p[named.first.size()] == ';'; });
        if (entity == entities.end())
            throw NotPlain{};
        p += entity->first.size();
        c = uint8_t(entity->second);
    }
    if (*p != ';')
        throw NotPlain{};
    if (out)
        AppendUtf8(*out, c);
    return p + 1;
}

// Text or a value as written, its references replaced and each CR LF read as LF, as XML reads
// them; `plain` when it has neither.
void AppendDecoded(std::string& out, std::string_view raw, bool plain)
{
    if (plain) {
        out.append(raw);
        return;
    }
    const char* p = raw.data();
    const char* const end = p + raw.size();
    while (p != end) {
        const char* const special = std::find_if(p, end, [](char c) { return c == '&' || c == '\r'; });
        out.append(p, special);
        p = special == end ? end : *special == '\r' ? special + 1 : Reference(special, &out);
    }
}

// A name as this reader takes it: ASCII letters, digits, '_', '.' and '-', not starting with a
// digit, '.' or '-'. Advances p past it.
[[gnu::always_inline]] inline std::string_view NameAt(const char*& p)
{
    const char* const start = p;
    if (!Is(*p, kNameStart))
        throw NotPlain{};
    // Four bytes a round, each read only once the one before it was a name's (so not the last '>').
    ++p;
    while (Is(p[0], kNameChar)) {
        if (!Is(p[1], kNameChar)) {
            p += 1;
            break;
        }
        if (!Is(p[2], kNameChar)) {
            p += 2;
            break;
        }
        if (!Is(p[3], kNameChar)) {
            p += 3;
            break;
        }
        p += 4;
    }
    return {start, size_t(p - start)};
}

// A name with an optional prefix, "cc:Object"; its prefix's length, 0 for none.
[[gnu::always_inline]] inline std::string_view QualifiedNameAt(const char*& p, size_t& prefixLength)
{
    const char* const start = p;
    NameAt(p);
    prefixLength = 0;
    if (*p == ':') {
        prefixLength = size_t(p - start);
        NameAt(++p);
    }
    return {start, size_t(p - start)};
}

std::pair<std::string_view, std::string_view> PrefixAndName(std::string_view qualifiedName)
{
    const size_t colon = qualifiedName.find(':');
    if (colon == std::string_view::npos)
        return {{}, qualifiedName};
    return {qualifiedName.substr(0, colon), qualifiedName.substr(colon + 1)};
}

}  // namespace

PlainXmlReader::PlainXmlReader(std::string_view bytes, std::string_view knownNamespace)
    : begin_(bytes.data()), p_(begin_), end_(begin_ + bytes.size()), knownNamespace_(knownNamespace), countedTo_(begin_)
{
    // A carriage return only before a newline, so that lines are counted by newlines alone.
    for (const char* cr = begin_; (cr = static_cast<const char*>(std::memchr(cr, '\r', size_t(end_ - cr)))); ++cr)
        if (cr + 1 == end_ || cr[1] != '\n')
            throw NotPlain{};
    while (end_ != begin_ && Is(end_[-1], kSpace))
        --end_;
    if (end_ == begin_ || end_[-1] != '>')
        throw NotPlain{};
    if (Follows(p_, "\xEF\xBB\xBF"))
        p_ += 3;
    if (Follows(p_, "<?xml") && Is(p_[5], kSpace))
        ReadDeclaration();
}

// <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, the last two optional.
void PlainXmlReader::ReadDeclaration()
{
    const char* p = p_ + 5;
    std::string_view value;
    const auto pseudoAttribute = [&p, &value](std::string_view name) {
        const char* q = SkipSpace(p);
        if (q == p || !Follows(q, name))
            return false;
        q = SkipSpace(q + name.size());
        if (*q != '=')
            throw NotPlain{};
        q = SkipSpace(q + 1);
        const char quote = *q;
        if (quote != '"' && quote != '\'')
            throw NotPlain{};
        const char* const start = ++q;
        while (Is(*q, kNameChar))
            ++q;
        if (*q != quote)
            throw NotPlain{};
        value = std::string_view(start, size_t(q - start));
        p = q + 1;
        return true;
    };
    if (!pseudoAttribute("version") || value != "1.0")
        throw NotPlain{};
    if (pseudoAttribute("encoding") && !SameIgnoringCase(value, "UTF-8"))
        throw NotPlain{};
    if (pseudoAttribute("standalone") && value != "yes" && value != "no")
        throw NotPlain{};
    p = SkipSpace(p);
    if (!Follows(p, "?>"))
        throw NotPlain{};
    p_ = p + 2;
}

PlainXmlReader::Token PlainXmlReader::ReadNext()
{
    switch (Next()) {
    case Kind::StartElement: return Token::StartElement;
    case Kind::EndElement: return Token::EndElement;
    default: return Token::Other;
    }
}

bool PlainXmlReader::ReadNextStartElement()
{
    while (true) {
        const Kind kind = Next();
        if (kind == Kind::StartElement)
            return true;
        if (kind == Kind::EndElement)
            return false;
    }
}

void PlainXmlReader::SkipCurrentElement()
{
    for (int depth = 1; depth > 0;) {
        const Kind kind = Next();
        depth += kind == Kind::StartElement ? 1 : kind == Kind::EndElement ? -1 : 0;
    }
}

std::string_view PlainXmlReader::ElementText()
{
    // The usual element: ASCII text with nothing to replace, then its end tag. Token by token
    // while a pattern is learnt.
    if (!emptyElement_ && p_ != end_ && !recording_) {
        const char* const textEnd = Until<kEndsText>(p_);
        if (textEnd[0] == '<' && textEnd[1] == '/') {
            const std::string_view text(p_, size_t(textEnd - p_));
            p_ = textEnd;
            ReadEndTag();
            return text;
        }
    }
    std::string_view plain;  // the only text so far, with no references: read where it stands
    bool joined = false;     // else put together in text_
    while (true) {
        switch (Next()) {
        case Kind::Text: {
            const std::string_view raw(textBegin_, size_t(p_ - textBegin_));
            if (!joined && plain.empty() && textIsPlain_) {
                plain = raw;
                break;
            }
            if (!joined)
                text_.assign(plain);
            joined = true;
            AppendDecoded(text_, raw, textIsPlain_);
            break;
        }
        case Kind::Skipped: break;
        case Kind::EndElement: return joined ? std::string_view(text_) : plain;
        case Kind::StartElement: throw NotPlain{};
        }
    }
}

std::string_view PlainXmlReader::Trimmed(std::string_view text)
{
    while (!text.empty() && Is(text.front(), kSpace))
        text.remove_prefix(1);
    while (!text.empty() && Is(text.back(), kSpace))
        text.remove_suffix(1);
    // QString::trimmed also takes off white space beyond ASCII: left to Qt.
    if (!text.empty() && (uint8_t(text.front()) >= 0x80 || uint8_t(text.back()) >= 0x80))
        throw NotPlain{};
    return text;
}

std::string PlainXmlReader::Attribute(std::string_view qualifiedName) const
{
    for (const RawAttribute& attribute : attributes_) {
        if (!Same(attribute.QualifiedName, qualifiedName))
            continue;
        if (!attribute.HasReferences)
            return std::string(attribute.Value);
        std::string value;
        AppendDecoded(value, attribute.Value, false);
        return value;
    }
    return {};
}

std::string PlainXmlReader::LineTextAt(int64_t mark) const
{
    const char* const at = begin_ + mark;
    if (at < countedTo_) {
        countedTo_ = begin_;
        newlines_ = 0;
    }
    newlines_ += std::count(countedTo_, at, '\n');
    countedTo_ = at;
    return "line " + std::to_string(newlines_ + 1);
}

PlainXmlReader::Kind PlainXmlReader::Next()
{
    Kind kind = Kind::EndElement;
    if (emptyElement_) {
        emptyElement_ = false;
        EndOfElement();
    } else if (p_ == end_) {
        throw NotPlain{};  // the document ends inside an element, or has none
    } else if (*p_ != '<') {
        ReadText();
        kind = Kind::Text;
    } else if (p_[1] == '/') {
        ReadEndTag();
    } else if (p_[1] == '?') {
        ReadProcessingInstruction();
        kind = Kind::Skipped;
    } else if (p_[1] == '!') {
        ReadComment();
        kind = Kind::Skipped;
    } else {
        tagStart_ = p_;
        ReadStartTag();
        kind = Kind::StartElement;
    }
    if (recording_)
        RecordToken(kind);
    return kind;
}

inline const PlainXmlReader::Binding* PlainXmlReader::ElementBindingOf(std::string_view prefix)
{
    if (!lastValid_ || !Same(prefix, lastPrefix_)) {
        lastPrefix_ = prefix;
        lastBinding_ = BindingOf(prefix);
        lastValid_ = true;
    }
    return lastBinding_;
}

[[gnu::always_inline]] inline void PlainXmlReader::ReadStartTag()
{
    if (rootSeen_ && open_.empty())
        throw NotPlain{};  // a second root element
    const char* p = p_ + 1;
    size_t prefixLength = 0;
    const std::string_view qualifiedName = QualifiedNameAt(p, prefixLength);
    attributes_.clear();
    bool namespaced = false;  // an attribute declares a namespace or has a prefix
    while (true) {
        const char* const space = p;
        p = SkipSpace(p);
        if (*p == '>') {
            ++p;
            break;
        }
        if (*p == '/') {
            if (p[1] != '>')
                throw NotPlain{};
            p += 2;
            emptyElement_ = true;
            break;
        }
        if (p == space)
            throw NotPlain{};
        size_t attributePrefix = 0;
        const std::string_view name = QualifiedNameAt(p, attributePrefix);
        namespaced = namespaced || attributePrefix > 0 || Same(name, "xmlns");
        p = SkipSpace(p);
        if (*p != '=')
            throw NotPlain{};
        p = SkipSpace(p + 1);
        const char quote = *p;
        if (quote != '"' && quote != '\'')
            throw NotPlain{};
        const char* const value = ++p;
        bool references = false;
        for (p = Until<kEndsValue>(p); *p != quote; p = Until<kEndsValue>(p)) {
            const char c = *p;
            if (c == '"' || c == '\'' || c == '>') {
                if (++p == end_)
                    throw NotPlain{};
            } else if (c == '&') {
                p = Reference(p, nullptr);
                references = true;
            } else if (uint8_t(c) >= 0x80) {
                p = Utf8Char(p);
            } else {
                throw NotPlain{};  // '<', a control character, a tab or newline
            }
        }
        for (const RawAttribute& earlier : attributes_)
            if (Same(earlier.QualifiedName, name))
                throw NotPlain{};
        attributes_.push_back({name, std::string_view(value, size_t(p - value)), references, attributePrefix > 0});
        ++p;
    }
    p_ = p;
    const size_t outerBindings = bindings_.size();
    if (namespaced)
        BindNamespaces();
    const std::string_view prefix = qualifiedName.substr(0, prefixLength);
    const std::string_view name = qualifiedName.substr(prefixLength > 0 ? prefixLength + 1 : 0);
    if (prefix == "xml" || prefix == "xmlns")
        throw NotPlain{};
    const Binding* const binding = ElementBindingOf(prefix);
    if (!prefix.empty() && !binding)
        throw NotPlain{};
    name_ = name;
    known_ = binding && binding->Known;
    open_.push_back({qualifiedName, name, known_, outerBindings});
    rootSeen_ = true;
}

// The element's xmlns attributes in scope, and its prefixed attributes checked: each prefix bound,
// no two of the same name in the same namespace.
void PlainXmlReader::BindNamespaces()
{
    for (const RawAttribute& attribute : attributes_) {
        const auto [prefix, name] = PrefixAndName(attribute.QualifiedName);
        if (prefix.empty() ? name != "xmlns" : prefix != "xmlns")
            continue;
        std::string uri;
        AppendDecoded(uri, attribute.Value, false);
        const std::string_view declared = prefix.empty() ? std::string_view() : name;
        if (uri == kXmlNamespace || uri == kXmlnsNamespace ||
            (!declared.empty() && (uri.empty() || declared == "xml" || declared == "xmlns")))
            throw NotPlain{};
        const bool known = uri == knownNamespace_;
        bindings_.push_back({declared, std::move(uri), known});
        lastValid_ = false;
    }
    std::vector<std::pair<std::string_view, std::string_view>> prefixed;  // name and namespace
    for (const RawAttribute& attribute : attributes_) {
        const auto [prefix, name] = PrefixAndName(attribute.QualifiedName);
        if (!attribute.Prefixed || prefix == "xmlns")
            continue;
        const Binding* const binding = prefix == "xml" ? nullptr : BindingOf(prefix);
        if (prefix != "xml" && !binding)
            throw NotPlain{};
        const std::pair<std::string_view, std::string_view> expanded{name, binding ? binding->Uri : kXmlNamespace};
        if (std::find(prefixed.begin(), prefixed.end(), expanded) != prefixed.end())
            throw NotPlain{};
        prefixed.push_back(expanded);
    }
}

const PlainXmlReader::Binding* PlainXmlReader::BindingOf(std::string_view prefix) const
{
    for (auto binding = bindings_.rbegin(); binding != bindings_.rend(); ++binding)
        if (binding->Prefix == prefix)
            return binding->Uri.empty() ? nullptr : &*binding;
    return nullptr;
}

[[gnu::always_inline]] inline void PlainXmlReader::ReadEndTag()
{
    if (open_.empty())
        throw NotPlain{};
    // The open element's name, and no longer one.
    const std::string_view open = open_.back().QualifiedName;
    const char* p = p_ + 2;
    if (size_t(end_ - p) <= open.size() || !Same(open, std::string_view(p, open.size())))
        throw NotPlain{};
    p += open.size();
    if (Is(*p, kNameChar) || *p == ':')
        throw NotPlain{};
    p = SkipSpace(p);
    if (*p != '>')
        throw NotPlain{};
    p_ = p + 1;
    EndOfElement();
}

[[gnu::always_inline]] inline void PlainXmlReader::EndOfElement()
{
    const OpenElement& element = open_.back();
    name_ = element.Name;
    known_ = element.Known;
    if (bindings_.size() != element.Bindings) {
        bindings_.resize(element.Bindings);
        lastValid_ = false;
    }
    open_.pop_back();
}

[[gnu::always_inline]] inline void PlainXmlReader::ReadText()
{
    const char* p = p_;
    textBegin_ = p;
    textIsPlain_ = true;
    for (p = Until<kEndsText>(p); *p != '<'; p = Until<kEndsText>(p)) {
        const char c = *p;
        if (c == '>') {
            if (p - textBegin_ >= 2 && p[-1] == ']' && p[-2] == ']')
                throw NotPlain{};  // "]]>" may not stand in text
            if (++p == end_)
                throw NotPlain{};
        } else if (c == '&') {
            p = Reference(p, nullptr);
            textIsPlain_ = false;
        } else if (c == '\r') {
            ++p;  // a newline follows
            textIsPlain_ = false;
        } else if (uint8_t(c) >= 0x80) {
            p = Utf8Char(p);
        } else {
            throw NotPlain{};
        }
    }
    if (open_.empty() && !std::all_of(textBegin_, p, [](char c) { return Is(c, kSpace); }))
        throw NotPlain{};  // text outside the root element
    p_ = p;
}

void PlainXmlReader::ReadComment()
{
    if (!Follows(p_, "<!--"))
        throw NotPlain{};  // a DOCTYPE or CDATA
    const char* p = p_ + 4;
    while (true) {
        p = Until<kEndsComment>(p);
        if (*p == '-' && p[1] == '-') {
            if (p[2] != '>')
                throw NotPlain{};  // "--" may only end a comment
            p_ = p + 3;
            return;
        }
        p = PastStopInBody(p, end_, '-');
    }
}

void PlainXmlReader::ReadProcessingInstruction()
{
    const char* p = p_ + 2;
    const std::string_view target = NameAt(p);
    if (target.size() >= 3 && SameIgnoringCase(target.substr(0, 3), "XML"))
        throw NotPlain{};  // the declaration anywhere but at the start, or a reserved target
    if (!Follows(p, "?>")) {
        if (!Is(*p, kSpace))
            throw NotPlain{};
        while (true) {
            p = Until<kEndsInstruction>(p);
            if (*p == '?' && p[1] == '>')
                break;
            p = PastStopInBody(p, end_, '?');
        }
    }
    p_ = p + 2;
}

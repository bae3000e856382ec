// A fast pull reader for the plain XML that data files are written in, with the few calls of
// Qt's QXmlStreamReader that the CxF3 reader uses and the same answers. It reads only a strict
// part of XML: UTF-8, an XML declaration, elements and attributes (either quote, ASCII names,
// namespaces by scope), text with the five named entities and character references, comments and
// processing instructions, lines ending in LF or CR LF. On anything else (a DOCTYPE, CDATA,
// another encoding, an error of any kind) it gives up by throwing NotPlain, and the caller reads
// the text with Qt instead: so it never has to say what is wrong with a file, and whatever it
// accepts Qt reads the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PlainXmlReader {
public:
    struct NotPlain {};
    enum class Token { StartElement, EndElement, Other };

    // Elements in `knownNamespace` are told apart from others by InKnownNamespace.
    PlainXmlReader(std::string_view bytes, std::string_view knownNamespace);

    bool AtEnd() const { return rootSeen_ && open_.empty() && !emptyElement_ && p_ == end_; }
    Token ReadNext();
    // As QXmlStreamReader's: the next start element within the current one, else false at its end.
    bool ReadNextStartElement();
    void SkipCurrentElement();
    // The text of the current element up to its end, entities replaced, as UTF-8; an element in it
    // is given up on, as Qt stops there with an error. Valid until the next call.
    std::string_view ElementText();
    // The same with the white space QString::trimmed removes taken off both ends.
    std::string_view TrimmedElementText() { return Trimmed(ElementText()); }
    // Text as TrimmedElementText gives it.
    static std::string_view Trimmed(std::string_view text);

    // The current start or end element's local name, and whether it is in the known namespace.
    std::string_view Name() const { return name_; }
    bool InKnownNamespace() const { return known_; }
    // The value of the current start element's attribute of that qualified name, as UTF-8;
    // empty when it has none.
    std::string Attribute(std::string_view qualifiedName) const;

    // Data files write their records one way. An element learnt as a pattern: the bytes around
    // its values (its attribute values and texts), value i standing between Pieces[i] and
    // Pieces[i + 1], whose first byte ends it (a quote, or '<' for a text).
    struct ElementShape {
        const char* Parent;  // the start tag of the element it stands in
        std::vector<std::string_view> Pieces;
    };
    // Learns the current start element, up to its end, as a pattern: after its end token,
    // LearntShape gives it once. An element with namespace declarations, prefixed attributes,
    // comments or instructions is none. Returns whether it learns: not while learning.
    bool LearnElementShape();
    std::optional<ElementShape> LearntShape();
    // While learning: which value of the pattern the current start element's attribute of that
    // name is, or the text the last ElementText read, where it was one text as written.
    std::optional<uint32_t> ShapeValueOfAttribute(std::string_view qualifiedName) const;
    std::optional<uint32_t> ShapeValueOfText() const { return recording_ ? recording_->LastText : std::nullopt; }
    // Where the next token, or the one after white space, starts an element in the pattern's
    // parent, written as the pattern but for its values, and each value holds only characters
    // written as themselves: reads past the element, which is exactly what reading its tags would
    // read but for the white space's text, and gives its values as written (valid until the next
    // call). Else reads nothing and gives nothing.
    const std::vector<std::string_view>* ReadElementByShape(const ElementShape& shape);

    // For a second reader of the same bytes, made as a copy of this one between two tokens: it
    // reads on from `mark`, as if the elements open here were open there. What it reads stands
    // only once this reader has come to `mark` and has the same elements open there
    // (SameScopeAs), since it then reads from there as this one would.
    void MoveTo(int64_t mark)
    {
        p_ = begin_ + mark;
        lastValid_ = false;  // the binding it keeps at hand is the original's
        recording_.reset();
    }
    bool SameScopeAs(const PlainXmlReader& other) const
    {
        return rootSeen_ == other.rootSeen_ && emptyElement_ == other.emptyElement_ && open_ == other.open_ &&
               bindings_ == other.bindings_;
    }

    // Errors are never reported: the reader gives up instead.
    bool HasError() const { return false; }
    // Where the reader is, and the line of such a place as QXmlStreamReader numbers it, "line 12".
    int64_t Mark() const { return p_ - begin_; }
    std::string LineTextAt(int64_t mark) const;
    std::string LineText() const { return LineTextAt(Mark()); }

private:
    enum class Kind { StartElement, EndElement, Text, Skipped };
    struct RawAttribute {
        std::string_view QualifiedName;
        std::string_view Value;  // as written, references not yet replaced
        bool HasReferences;
        bool Prefixed;
    };
    struct Binding {
        std::string_view Prefix;  // empty for the default namespace
        std::string Uri;
        bool Known;

        friend bool operator==(const Binding&, const Binding&) = default;
    };
    struct OpenElement {
        std::string_view QualifiedName;
        std::string_view Name;
        bool Known;
        size_t Bindings;  // how many bindings were in scope before it

        friend bool operator==(const OpenElement&, const OpenElement&) = default;
    };

    // A pattern being learnt: its values as they stand in the learnt element.
    struct ShapeRecording {
        const char* Start;
        size_t Depth;
        const char* Parent;
        std::vector<std::string_view> Values;
        uint32_t FirstAttribute = 0;  // the current start element's first value
        std::optional<uint32_t> LastText;
    };

    Kind Next();
    void RecordToken(Kind kind);
    void ReadStartTag();
    void ReadEndTag();
    void ReadText();
    void ReadComment();
    void ReadProcessingInstruction();
    void ReadDeclaration();
    void BindNamespaces();
    const Binding* BindingOf(std::string_view prefix) const;
    const Binding* ElementBindingOf(std::string_view prefix);
    void EndOfElement();

    const char* begin_;
    const char* p_;
    const char* end_;  // just after the last '>', so that every scan stops before it
    std::string_view knownNamespace_;
    bool rootSeen_ = false;
    bool emptyElement_ = false;  // a start tag ended in "/>": its end element comes next
    std::string_view name_;
    bool known_ = false;
    const char* textBegin_ = nullptr;  // of the last text
    bool textIsPlain_ = true;  // no references or carriage returns in it
    std::vector<RawAttribute> attributes_;
    std::vector<Binding> bindings_;
    std::vector<OpenElement> open_;
    // The last element prefix looked up, while the bindings stay as they were.
    std::string_view lastPrefix_;
    const Binding* lastBinding_ = nullptr;
    bool lastValid_ = false;
    std::string text_;  // an element's text where it had to be put together
    const char* tagStart_ = nullptr;  // of the last start element
    std::optional<ShapeRecording> recording_;
    std::optional<ElementShape> learnt_;
    std::vector<std::string_view> shapeValues_;  // of the last element read by a pattern
    mutable const char* countedTo_;  // newlines are counted up to here
    mutable int64_t newlines_ = 0;
};

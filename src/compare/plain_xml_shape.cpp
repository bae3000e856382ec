// The plain XML reader's patterns: an element learnt as the bytes around its values, and later
// elements read by comparing their bytes with those. Where those bytes are the pattern's to the
// byte and each value holds only characters written as themselves, reading the tags would find
// the same elements, attributes and texts, with these values as they stand.
#include <utility>

#include "plain_xml_bytes.h"
#include "plain_xml_reader.h"

using namespace plain_xml;

namespace {

// The end of a value at p that holds only characters written as themselves, up to `quote`, or of
// a text up to '<' (quote '<'); null where a byte would need more reading than that.
const char* PlainValueEnd(const char* p, char quote)
{
    while (true) {
        p = quote == '<' ? Until<kEndsText>(p) : Until<kEndsValue>(p);
        if (*p == quote)
            return p;
        if (uint8_t(*p) < 0x80)
            return nullptr;
        p = Utf8Char(p);  // gives up on the file where reading the tags would
    }
}

}  // namespace

bool PlainXmlReader::LearnElementShape()
{
    if (recording_ || open_.size() < 2)
        return false;
    recording_.emplace(ShapeRecording{tagStart_, open_.size(), open_[open_.size() - 2].QualifiedName.data(), {}, 0, std::nullopt});
    RecordToken(Kind::StartElement);
    return recording_.has_value();
}

std::optional<PlainXmlReader::ElementShape> PlainXmlReader::LearntShape()
{
    return std::exchange(learnt_, std::nullopt);
}

std::optional<uint32_t> PlainXmlReader::ShapeValueOfAttribute(std::string_view qualifiedName) const
{
    if (!recording_)
        return std::nullopt;
    for (size_t k = 0; k < attributes_.size(); ++k)
        if (attributes_[k].QualifiedName == qualifiedName)
            return recording_->FirstAttribute + uint32_t(k);
    return std::nullopt;
}

void PlainXmlReader::RecordToken(Kind kind)
{
    ShapeRecording& recording = *recording_;
    if (kind == Kind::Skipped) {
        recording_.reset();
        return;
    }
    if (kind == Kind::StartElement) {
        recording.FirstAttribute = uint32_t(recording.Values.size());
        recording.LastText.reset();
        for (const RawAttribute& attribute : attributes_) {
            if (attribute.Prefixed || attribute.QualifiedName == "xmlns") {
                recording_.reset();  // namespaces are bound apart
                return;
            }
            recording.Values.push_back(attribute.Value);
        }
    } else if (kind == Kind::Text) {
        recording.LastText = uint32_t(recording.Values.size());
        recording.Values.emplace_back(textBegin_, size_t(p_ - textBegin_));
    } else if (open_.size() < recording.Depth) {  // the learnt element's end
        ElementShape shape{recording.Parent, {}};
        const char* at = recording.Start;
        for (const std::string_view value : recording.Values) {
            shape.Pieces.emplace_back(at, size_t(value.data() - at));
            at = value.data() + value.size();
        }
        shape.Pieces.emplace_back(at, size_t(p_ - at));
        learnt_ = std::move(shape);
        recording_.reset();
    }
}

const std::vector<std::string_view>* PlainXmlReader::ReadElementByShape(const ElementShape& shape)
{
    if (recording_ || emptyElement_ || open_.empty() || open_.back().QualifiedName.data() != shape.Parent)
        return nullptr;
    const size_t values = shape.Pieces.size() - 1;
    shapeValues_.resize(values);
    // White space before it, as between elements written one a line, is read with it: as a token
    // of its own it would be a text the caller passes over.
    const char* p = p_;
    while (p != end_ && Is(*p, kSpace))
        ++p;
    for (size_t i = 0;; ++i) {
        const std::string_view piece = shape.Pieces[i];
        if (size_t(end_ - p) < piece.size() || !Same(piece, std::string_view(p, piece.size())))
            return nullptr;
        p += piece.size();
        if (i == values)
            break;
        if (p == end_)
            return nullptr;  // no '>' left to end the value's scan
        const char quote = shape.Pieces[i + 1].front();
        const char* const valueEnd = PlainValueEnd(p, quote);
        if (!valueEnd || (quote == '<' && valueEnd == p))  // a text as a token is never empty
            return nullptr;
        shapeValues_[i] = std::string_view(p, size_t(valueEnd - p));
        p = valueEnd;
    }
    p_ = p;
    return &shapeValues_;
}

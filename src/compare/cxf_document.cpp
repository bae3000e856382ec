// Reading a CxF3 document: one walk over the elements, written once for both XML readers. Each
// Object's colour values are gathered as they come; the setups may come before or after them.
#include "cxf_document.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <exception>
#include <iterator>
#include <span>
#include <thread>
#include <utility>

#include "all_cores.h"
#include "colour_library.h"
#include "number_text.h"
#include "cxf_pieces.h"
#include "cxf_plain_reader.h"

namespace {

// Qt's XML stream reader with the calls of the plain reader, its text as UTF-8. It reads every
// Object by its tags.
class QtXmlReader {
public:
    static void LearnObject() {}
    static void LearnLab() {}
    static void LearnComponent(size_t) {}
    static void CannotLearn() {}
    static void LearntObject() {}
    static bool ReadObjectByShape(CxfDocument&) { return false; }

    using Token = QXmlStreamReader::TokenType;
    explicit QtXmlReader(std::string_view bytes) : xml_(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()))) {}

    bool AtEnd() const { return xml_.atEnd(); }
    Token ReadNext() { return xml_.readNext(); }
    bool ReadNextStartElement() { return xml_.readNextStartElement(); }
    void SkipCurrentElement() { xml_.skipCurrentElement(); }
    std::string ElementText() { return xml_.readElementText().toStdString(); }
    std::string TrimmedElementText() { return xml_.readElementText().trimmed().toStdString(); }
    bool IsCxf(std::string_view name) const
    {
        return xml_.name() == QLatin1String(name) && xml_.namespaceUri() == QLatin1String(kCxfNamespace);
    }
    std::string Attribute(std::string_view qualifiedName) const
    {
        return xml_.attributes().value(QLatin1String(qualifiedName)).toString().toStdString();
    }
    bool HasError() const { return xml_.hasError(); }
    int64_t Mark() const { return xml_.lineNumber(); }
    static std::string LineTextAt(int64_t line) { return "line " + std::to_string(line); }
    std::string LineText() const { return LineTextAt(Mark()); }
    void ThrowAnyError() const
    {
        if (xml_.hasError())
            throw LibraryError("XML error at " + LineText() + ": " + xml_.errorString().toStdString());
    }

private:
    QXmlStreamReader xml_;
};

// L, A and B of a ColorCIELab, the reader at its start; leaves it at its end.
template <class Xml>
std::array<float, 3> ReadLab(Xml& xml)
{
    const int64_t start = xml.Mark();
    constexpr std::array<std::string_view, 3> components = {"L", "A", "B"};
    std::array<std::optional<float>, 3> values;
    while (xml.ReadNextStartElement()) {
        const auto component =
            std::find_if(components.begin(), components.end(), [&xml](std::string_view name) { return xml.IsCxf(name); });
        if (component == components.end()) {
            xml.SkipCurrentElement();
            continue;
        }
        const auto text = xml.TrimmedElementText();
        const auto index = size_t(component - components.begin());
        xml.LearnComponent(index);
        auto& value = values[index];
        value = ReadPlainNumberText(text);
        if (!value && !xml.HasError())
            throw LibraryError(xml.LineText() + ": " + std::string(*component) + " of ColorCIELab is not a number: \"" + std::string(text) + "\"");
    }
    std::array<float, 3> lab{};
    for (size_t i = 0; i < lab.size() && !xml.HasError(); ++i) {
        if (!values[i])
            throw LibraryError(xml.LineTextAt(start) + ": ColorCIELab without " + std::string(components[i]));
        lab[i] = *values[i];
    }
    return lab;
}

std::optional<int32_t> Wavelength(const std::string& text)
{
    bool whole = false;
    const int32_t nm = QString::fromStdString(text).trimmed().toInt(&whole);
    return whole ? std::optional(nm) : std::nullopt;
}

// The values of a ReflectanceSpectrum, the reader at its start; leaves it at its end.
template <class Xml>
CxfDocument::Spectrum ReadSpectrum(Xml& xml)
{
    CxfDocument::Spectrum spectrum{xml.Attribute("ColorSpecification"), Wavelength(xml.Attribute("StartWL")), {}, xml.LineText()};
    const auto text = xml.ElementText();
    // Words apart by ASCII white space, as QByteArray::simplified takes it.
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    for (auto word = std::find_if_not(text.begin(), text.end(), blank); word != text.end();) {
        const auto wordEnd = std::find_if(word, text.end(), blank);
        const std::string_view number(&*word, size_t(wordEnd - word));
        const std::optional<float> value = ReadPlainNumberText(number);
        if (!value)
            throw LibraryError(spectrum.Line + ": a value of ReflectanceSpectrum is not a number: \"" + std::string(number) + "\"");
        spectrum.Values.push_back(*value);
        word = std::find_if_not(wordEnd, text.end(), blank);
    }
    return spectrum;
}

// The walk over the elements, which may pause between two tokens and read on later.
class CxfWalk {
public:
    // Reads until the document ends or pause() holds.
    template <class Xml, class Pause>
    void Walk(Xml& xml, Pause pause)
    {
        while (!xml.AtEnd() && !pause()) {
            if (BetweenObjects() && xml.ReadObjectByShape(document_))
                continue;
            const auto token = xml.ReadNext();
            if (token == Xml::Token::StartElement) {
                if (xml.IsCxf("Object")) {
                    xml.LearnObject();
                    std::string name = xml.Attribute("Name");
                    document_.Objects.push_back({name.empty() ? xml.Attribute("Id") : std::move(name), document_.Labs.size(), 0, {}});
                    inObject_ = true;
                } else if (inObject_ && xml.IsCxf("ColorCIELab")) {
                    xml.LearnLab();
                    CxfDocument::LabValue value{xml.Attribute("ColorSpecification"), {}};
                    value.Lab = ReadLab(xml);
                    document_.Labs.push_back(std::move(value));
                    ++document_.Objects.back().LabCount;
                } else if (inObject_ && xml.IsCxf("ReflectanceSpectrum")) {
                    xml.CannotLearn();
                    CxfDocument::Spectrum spectrum = ReadSpectrum(xml);
                    if (!document_.Objects.back().FirstSpectrum) {
                        document_.Objects.back().FirstSpectrum = document_.Spectra.size();
                        document_.Spectra.push_back(std::move(spectrum));
                    }
                } else if (!inObject_ && xml.IsCxf("ColorSpecification")) {
                    setup_.emplace(xml.Attribute("Id"), CxfDocument::Setup{});
                } else if (setup_ && xml.IsCxf("Illuminant")) {
                    setup_->second.Illuminant = xml.TrimmedElementText();
                } else if (setup_ && xml.IsCxf("Observer")) {
                    setup_->second.Observer = xml.TrimmedElementText();
                } else if (setup_ && xml.IsCxf("WavelengthRange")) {
                    setup_->second.StartWL = Wavelength(xml.Attribute("StartWL"));
                    setup_->second.Increment = Wavelength(xml.Attribute("Increment"));
                }
            } else if (token == Xml::Token::EndElement) {
                if (xml.IsCxf("Object")) {
                    xml.LearntObject();
                    inObject_ = false;
                } else if (setup_ && xml.IsCxf("ColorSpecification")) {
                    document_.Setups.insert_or_assign(std::move(setup_->first), std::move(setup_->second));
                    setup_.reset();
                }
            }
        }
    }

    // Between two Objects and outside any setup: where a walk of the rest may start afresh.
    bool BetweenObjects() const { return !inObject_ && !setup_; }
    size_t Objects() const { return document_.Objects.size(); }
    bool HasLabs() const { return !document_.Labs.empty(); }
    // Room for that many Objects more, with an L*a*b* value each if `labs`, so that the lists are
    // not moved as they grow. (One value each at most: the room stays in proportion to the bytes.)
    void Reserve(size_t objects, bool labs)
    {
        document_.Objects.reserve(document_.Objects.size() + objects);
        if (labs)
            document_.Labs.reserve(document_.Labs.size() + objects);
    }

    // The document with those of walks of the pieces after it appended, each walk's piece
    // starting where the one before it ends. Their Objects and their lists are moved once.
    template <class Reading>
    void Append(std::span<Reading> rest)
    {
        CxfDocument& to = document_;
        const auto total = [&](auto list) {
            size_t count = (to.*list).size();
            for (const Reading& reading : rest)
                count += (reading.Walk.document_.*list).size();
            return count;
        };
        to.Objects.reserve(total(&CxfDocument::Objects));
        to.Labs.reserve(total(&CxfDocument::Labs));
        to.Spectra.reserve(total(&CxfDocument::Spectra));
        for (Reading& reading : rest) {
            CxfDocument& from = reading.Walk.document_;
            const size_t labs = to.Labs.size();
            const size_t spectra = to.Spectra.size();
            for (CxfDocument::Object& object : from.Objects) {
                object.FirstLab += labs;
                if (object.FirstSpectrum)
                    *object.FirstSpectrum += spectra;
                to.Objects.push_back(std::move(object));
            }
            std::move(from.Labs.begin(), from.Labs.end(), std::back_inserter(to.Labs));
            std::move(from.Spectra.begin(), from.Spectra.end(), std::back_inserter(to.Spectra));
            // The later setup of an Id wins, as in one walk.
            for (auto& [id, setup] : from.Setups)
                to.Setups.insert_or_assign(id, std::move(setup));
        }
    }

    CxfDocument&& Document() && { return std::move(document_); }

private:
    CxfDocument document_;
    bool inObject_ = false;  // the last Object is being read
    std::optional<std::pair<std::string, CxfDocument::Setup>> setup_;
};

template <class Xml>
CxfDocument ParseCxf(Xml& xml)
{
    CxfWalk walk;
    walk.Walk(xml, [] { return false; });
    xml.ThrowAnyError();
    return std::move(walk).Document();
}

// From this size on (some 4,500 Objects, about a millisecond's reading) other cores read pieces
// of a file; smaller ones are read on one, as the conversion keeps to one thread below
// FewestPatchesForThreads.
constexpr size_t kPiecesFrom = size_t(1) << 20;
// About a thousand Objects a piece: few enough to join cheaply, small enough that a core that
// reads slower (busy with another program, or woken late) ends up with fewer of them.
constexpr size_t kPieceBytes = size_t(1) << 18;

// A piece read by another core: it stands if it ends where the next one starts, between two
// Objects with the elements open that were open where it started.
struct PieceReading {
    CxfWalk Walk;
    bool EndsAtNext = false;
    std::exception_ptr Error;
};

PieceReading ReadPiece(const PlainCxfReader& between, const CxfPieces& pieces, size_t k, size_t objectBytes, bool labs)
{
    PieceReading reading;
    reading.Walk.Reserve(size_t(pieces.End(k) - pieces.Start(k)) / objectBytes, labs);
    PlainCxfReader xml = between;
    xml.MoveTo(pieces.Start(k));
    const bool last = k + 1 == pieces.Count();
    try {
        reading.Walk.Walk(xml, [&] { return !last && xml.Mark() >= pieces.End(k); });
        reading.EndsAtNext = last || (xml.Mark() == pieces.End(k) && reading.Walk.BetweenObjects() && xml.SameScopeAs(between));
    } catch (...) {
        reading.Error = std::current_exception();
    }
    return reading;
}

// The plain reader's walk with pieces of the file read on other cores. The first Object's end
// tag shows what stands between two Objects. A piece read elsewhere counts once the reading
// before it, on this thread or on another core, has come to its very start with the same
// elements open, and walked the same way; else this thread reads on alone, as when the file is
// small.
void WalkInPieces(PlainCxfReader& xml, CxfWalk& walk, std::string_view bytes, size_t shares)
{
    walk.Walk(xml, [&walk] { return walk.Objects() == 1 && walk.BetweenObjects(); });
    const auto firstEnd = size_t(xml.Mark());
    const size_t tagStart = xml.AtEnd() ? std::string_view::npos : bytes.rfind('<', firstEnd - 1);
    const std::string_view endTag = tagStart == std::string_view::npos ? std::string_view() : bytes.substr(tagStart, firstEnd - tagStart);
    const auto readAlone = [&] { walk.Walk(xml, [] { return false; }); };
    if (!endTag.starts_with("</")) {
        readAlone();
        return;
    }
    CxfPieces pieces(bytes, firstEnd, endTag, std::max(bytes.size() / kPieceBytes, 2 * shares));
    const PlainCxfReader between = xml;  // as it stands after the first Object
    // The lists are made as long as the file promises at once, from the length of the second
    // Object, rather than moved as they grow and join.
    const size_t secondTag = bytes.find(endTag, firstEnd);
    const size_t objectBytes = secondTag == std::string_view::npos ? bytes.size() : secondTag + endTag.size() - firstEnd;
    const bool labs = walk.HasLabs();
    walk.Reserve((bytes.size() - firstEnd) / objectBytes, labs);
    std::vector<PieceReading> readings(pieces.Count());
    size_t next = 1;  // the first piece this thread has not taken
    {
        std::vector<std::jthread> helpers;
        // Each core's first piece is given before it starts, so that even a small file is
        // read in pieces when the thread count is pinned.
        for (size_t h = 1; h < shares; ++h)
            if (const std::optional<size_t> first = pieces.TakeBack())
                helpers.emplace_back([&, first] {
                    for (std::optional<size_t> k = first; k; k = pieces.TakeBack())
                        readings[*k] = ReadPiece(between, pieces, *k, objectBytes, labs);
                });
        walk.Walk(xml, [&] {
            for (; next < pieces.Count() && xml.Mark() >= pieces.Start(next); ++next)
                if (!pieces.TakeFront(next))
                    return true;
            return false;
        });
    }  // the helpers join here
    if (next == pieces.Count())
        return;
    if (xml.Mark() != pieces.Start(next) || !walk.BetweenObjects() || !xml.SameScopeAs(between)) {
        readAlone();
        return;
    }
    for (size_t k = next; k < pieces.Count(); ++k) {
        if (readings[k].Error)
            std::rethrow_exception(readings[k].Error);  // where it started, this thread would meet it too
        if (!readings[k].EndsAtNext) {
            readAlone();
            return;
        }
    }
    walk.Append(std::span(readings).subspan(next));
}

}  // namespace

CxfDocument ParseCxfWithQt(std::string_view bytes)
{
    QtXmlReader xml(bytes);
    return ParseCxf(xml);
}

std::optional<CxfDocument> ParseCxfFast(std::string_view bytes)
{
    try {
        PlainCxfReader xml(bytes);
        const size_t shares = SharesFor(bytes.size(), kPiecesFrom);
        if (shares == 1)
            return ParseCxf(xml);
        CxfWalk walk;
        WalkInPieces(xml, walk, bytes, shares);
        return std::move(walk).Document();
    } catch (const PlainXmlReader::NotPlain&) {
        return std::nullopt;
    } catch (const LibraryError&) {
        return std::nullopt;  // Qt's reading says where, or finds an XML error before it
    }
}

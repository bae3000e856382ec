// Reading a CxF3 document: one walk over the elements, written once for both XML readers. Each
// Object's colour values are gathered as they come; the setups may come before or after them.
#include "cxf_document.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <exception>
#include <iterator>
#include <thread>
#include <utility>

#include "all_cores.h"
#include "colour_library.h"
#include "number_text.h"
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

    // The document with that of a walk from where this one paused to the end appended.
    void Append(CxfWalk&& rest)
    {
        const size_t labs = document_.Labs.size();
        const size_t spectra = document_.Spectra.size();
        document_.Objects.reserve(document_.Objects.size() + rest.document_.Objects.size());
        for (CxfDocument::Object& object : rest.document_.Objects) {
            object.FirstLab += labs;
            if (object.FirstSpectrum)
                *object.FirstSpectrum += spectra;
            document_.Objects.push_back(std::move(object));
        }
        const auto appendAll = [](auto& to, auto& from) {
            to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
        };
        appendAll(document_.Labs, rest.document_.Labs);
        appendAll(document_.Spectra, rest.document_.Spectra);
        // The later setup of an Id wins, as in one walk.
        for (auto& [id, setup] : rest.document_.Setups)
            document_.Setups.insert_or_assign(id, std::move(setup));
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

// From this size on (some 4,500 Objects, about a millisecond's reading) a second core reads the
// second half of a file; smaller ones are read on one, as the conversion keeps to one thread
// below FewestPatchesForThreads.
constexpr size_t kHalvesFrom = size_t(1) << 20;

// The plain reader's walk with the second half of the objects read on another core. The first
// Object's end tag shows what stands between two Objects; a second reader starts after the same
// end tag past the middle, with the elements open then. Its document counts once the first
// reader has come to that very place with the same elements open, and walked the same way;
// else the first reader reads on alone, as when the file is small.
void WalkInHalves(PlainCxfReader& xml, CxfWalk& walk, std::string_view bytes)
{
    walk.Walk(xml, [&walk] { return walk.Objects() == 1 && walk.BetweenObjects(); });
    const auto firstEnd = size_t(xml.Mark());
    const size_t tagStart = xml.AtEnd() ? std::string_view::npos : bytes.rfind('<', firstEnd - 1);
    const std::string_view endTag = tagStart == std::string_view::npos ? std::string_view() : bytes.substr(tagStart, firstEnd - tagStart);
    const size_t middleTag = endTag.starts_with("</") ? bytes.find(endTag, std::max(firstEnd, bytes.size() / 2)) : std::string_view::npos;
    if (middleTag == std::string_view::npos) {
        walk.Walk(xml, [] { return false; });
        return;
    }
    const auto middle = int64_t(middleTag + endTag.size());
    const PlainCxfReader between = xml;  // as it stands after the first Object
    PlainCxfReader second = between;
    second.MoveTo(middle);
    CxfWalk secondWalk;
    std::exception_ptr secondError;
    {
        const std::jthread helper([&] {
            try {
                secondWalk.Walk(second, [] { return false; });
            } catch (...) {
                secondError = std::current_exception();
            }
        });
        walk.Walk(xml, [&] { return xml.Mark() >= middle; });
    }
    if (xml.Mark() != middle || !walk.BetweenObjects() || !xml.SameScopeAs(between)) {
        walk.Walk(xml, [] { return false; });
        return;
    }
    if (secondError)
        std::rethrow_exception(secondError);
    walk.Append(std::move(secondWalk));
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
        if (SharesFor(bytes.size(), kHalvesFrom) == 1)
            return ParseCxf(xml);
        CxfWalk walk;
        WalkInHalves(xml, walk, bytes);
        return std::move(walk).Document();
    } catch (const PlainXmlReader::NotPlain&) {
        return std::nullopt;
    } catch (const LibraryError&) {
        return std::nullopt;  // Qt's reading says where, or finds an XML error before it
    }
}

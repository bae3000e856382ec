// Reading a CxF3 document: one walk over the elements, written once for both XML readers. Each
// Object's colour values are gathered as they come; the setups may come before or after them.
#include "cxf_document.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>

#include "colour_library.h"
#include "number_text.h"
#include "plain_xml_reader.h"

namespace {

// Qt's XML stream reader with the calls of the plain reader, its text as UTF-8.
class QtXmlReader {
public:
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

// The plain reader with the same calls; it gives up rather than stopping at an error.
class PlainCxfReader : public PlainXmlReader {
public:
    explicit PlainCxfReader(std::string_view bytes) : PlainXmlReader(bytes, kCxfNamespace) {}
    bool IsCxf(std::string_view name) const { return InKnownNamespace() && Name() == name; }
    static void ThrowAnyError() {}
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
        auto& value = values[size_t(component - components.begin())];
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

template <class Xml>
CxfDocument ParseCxf(Xml& xml)
{
    CxfDocument document;
    bool inObject = false;  // the last Object is being read
    std::optional<std::pair<std::string, CxfDocument::Setup>> setup;
    while (!xml.AtEnd()) {
        const auto token = xml.ReadNext();
        if (token == Xml::Token::StartElement) {
            if (xml.IsCxf("Object")) {
                std::string name = xml.Attribute("Name");
                document.Objects.push_back({name.empty() ? xml.Attribute("Id") : std::move(name), document.Labs.size(), 0, {}});
                inObject = true;
            } else if (inObject && xml.IsCxf("ColorCIELab")) {
                CxfDocument::LabValue value{xml.Attribute("ColorSpecification"), {}};
                value.Lab = ReadLab(xml);
                document.Labs.push_back(std::move(value));
                ++document.Objects.back().LabCount;
            } else if (inObject && xml.IsCxf("ReflectanceSpectrum")) {
                CxfDocument::Spectrum spectrum = ReadSpectrum(xml);
                if (!document.Objects.back().FirstSpectrum)
                    document.Objects.back().FirstSpectrum = std::move(spectrum);
            } else if (!inObject && xml.IsCxf("ColorSpecification")) {
                setup.emplace(xml.Attribute("Id"), CxfDocument::Setup{});
            } else if (setup && xml.IsCxf("Illuminant")) {
                setup->second.Illuminant = xml.TrimmedElementText();
            } else if (setup && xml.IsCxf("Observer")) {
                setup->second.Observer = xml.TrimmedElementText();
            } else if (setup && xml.IsCxf("WavelengthRange")) {
                setup->second.StartWL = Wavelength(xml.Attribute("StartWL"));
                setup->second.Increment = Wavelength(xml.Attribute("Increment"));
            }
        } else if (token == Xml::Token::EndElement) {
            if (xml.IsCxf("Object")) {
                inObject = false;
            } else if (setup && xml.IsCxf("ColorSpecification")) {
                document.Setups.insert_or_assign(std::move(setup->first), std::move(setup->second));
                setup.reset();
            }
        }
    }
    xml.ThrowAnyError();
    return document;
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
        return ParseCxf(xml);
    } catch (const PlainXmlReader::NotPlain&) {
        return std::nullopt;
    } catch (const LibraryError&) {
        return std::nullopt;  // Qt's reading says where, or finds an XML error before it
    }
}

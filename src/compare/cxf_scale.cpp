// CxF3 through Qt's XML stream reader. Each Object's colour values are gathered into a record
// first and one is chosen once the whole file, with the light and observer each value names
// (its ColorSpecification element), has been read: those may come after the objects.
#include "cxf_scale.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <utility>

#include "number_text.h"

namespace {

const QString CxfNamespace = QStringLiteral("http://colorexchangeformat.com/CxF3-core");

// The light and the observer a ColorSpecification's tristimulus values were computed for, and
// the wavelengths its measurements sample.
struct Setup {
    QString Illuminant;
    QString Observer;
    std::optional<int32_t> StartWL;
    std::optional<int32_t> Increment;
};

// A ReflectanceSpectrum: its values, and its StartWL where the element gives it.
struct SpectrumValue {
    QString SetupId;  // the Id of its ColorSpecification
    std::optional<int32_t> StartWL;
    std::vector<float> Values;
    std::string Line;
};

struct LabValue {
    QString SetupId;  // the Id of its ColorSpecification
    std::array<float, 3> Lab{};
};

// One Object's colour values as the file gives them.
struct CxfObject {
    std::string Name;
    std::vector<LabValue> Labs;
    std::optional<SpectrumValue> Spectrum{};  // the first
};

struct CxfDocument {
    std::vector<CxfObject> Objects;
    QHash<QString, Setup> Setups;  // by Id
};

QXmlStreamReader ReaderOf(std::string_view bytes)
{
    return QXmlStreamReader(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
}

bool IsCxfElement(const QXmlStreamReader& xml, QLatin1String name)
{
    return xml.name() == name && xml.namespaceUri() == CxfNamespace;
}

std::string LineText(const QXmlStreamReader& xml)
{
    return "line " + std::to_string(xml.lineNumber());
}

// L, A and B of a ColorCIELab, the reader at its start; leaves it at its end.
std::array<float, 3> ReadLab(QXmlStreamReader& xml)
{
    const std::string line = LineText(xml);
    constexpr std::array<const char*, 3> components = {"L", "A", "B"};
    std::array<std::optional<float>, 3> values;
    while (xml.readNextStartElement()) {
        const auto component = std::find_if(components.begin(), components.end(),
                                            [&xml](const char* name) { return xml.name() == QLatin1String(name); });
        if (component == components.end() || xml.namespaceUri() != CxfNamespace) {
            xml.skipCurrentElement();
            continue;
        }
        const QByteArray text = xml.readElementText().trimmed().toUtf8();
        auto& value = values[size_t(component - components.begin())];
        value = ReadPlainNumberText(std::string_view(text.constData(), size_t(text.size())));
        if (!value && !xml.hasError())
            throw LibraryError(LineText(xml) + ": " + std::string(*component) + " of ColorCIELab is not a number: \"" +
                               text.toStdString() + "\"");
    }
    std::array<float, 3> lab{};
    for (size_t i = 0; i < lab.size() && !xml.hasError(); ++i) {
        if (!values[i])
            throw LibraryError(line + ": ColorCIELab without " + std::string(components[i]));
        lab[i] = *values[i];
    }
    return lab;
}

std::optional<int32_t> Wavelength(QStringView text)
{
    bool whole = false;
    const int32_t nm = text.trimmed().toInt(&whole);
    return whole ? std::optional(nm) : std::nullopt;
}

// The values of a ReflectanceSpectrum, the reader at its start; leaves it at its end.
SpectrumValue ReadSpectrum(QXmlStreamReader& xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    SpectrumValue spectrum{attributes.value(QLatin1String("ColorSpecification")).toString(),
                           Wavelength(attributes.value(QLatin1String("StartWL"))), {}, LineText(xml)};
    const QByteArray text = xml.readElementText().toUtf8();
    for (const QByteArray& word : text.simplified().split(' ')) {
        if (word.isEmpty())
            continue;
        const std::optional<float> value = ReadPlainNumberText(std::string_view(word.constData(), size_t(word.size())));
        if (!value)
            throw LibraryError(spectrum.Line + ": a value of ReflectanceSpectrum is not a number: \"" + word.toStdString() + "\"");
        spectrum.Values.push_back(*value);
    }
    return spectrum;
}

CxfDocument ParseCxf(std::string_view bytes)
{
    QXmlStreamReader xml = ReaderOf(bytes);
    CxfDocument document;
    bool inObject = false;  // the last Object is being read
    std::optional<std::pair<QString, Setup>> setup;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // The attributes are copied out of the reader, so only where they are used.
            const auto attribute = [&xml](const char* name) { return xml.attributes().value(QLatin1String(name)).toString(); };
            if (IsCxfElement(xml, QLatin1String("Object"))) {
                const QString name = attribute("Name");
                document.Objects.push_back({(name.isEmpty() ? attribute("Id") : name).toStdString(), {}, {}});
                inObject = true;
            } else if (inObject && IsCxfElement(xml, QLatin1String("ColorCIELab"))) {
                LabValue value{attribute("ColorSpecification"), ReadLab(xml)};
                document.Objects.back().Labs.push_back(std::move(value));
            } else if (inObject && IsCxfElement(xml, QLatin1String("ReflectanceSpectrum"))) {
                SpectrumValue spectrum = ReadSpectrum(xml);
                if (!document.Objects.back().Spectrum)
                    document.Objects.back().Spectrum = std::move(spectrum);
            } else if (!inObject && IsCxfElement(xml, QLatin1String("ColorSpecification"))) {
                setup.emplace(attribute("Id"), Setup{});
            } else if (setup && IsCxfElement(xml, QLatin1String("Illuminant"))) {
                setup->second.Illuminant = xml.readElementText().trimmed();
            } else if (setup && IsCxfElement(xml, QLatin1String("Observer"))) {
                setup->second.Observer = xml.readElementText().trimmed();
            } else if (setup && IsCxfElement(xml, QLatin1String("WavelengthRange"))) {
                setup->second.StartWL = Wavelength(attribute("StartWL"));
                setup->second.Increment = Wavelength(attribute("Increment"));
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (IsCxfElement(xml, QLatin1String("Object"))) {
                inObject = false;
            } else if (setup && IsCxfElement(xml, QLatin1String("ColorSpecification"))) {
                document.Setups.insert(setup->first, setup->second);
                setup.reset();
            }
        }
    }
    if (xml.hasError())
        throw LibraryError("XML error at " + LineText(xml) + ": " + xml.errorString().toStdString());
    return document;
}

// Library values are compared as the numbers they are, so an Object measured several ways gives
// one of them: the one for D50 and the 2° observer, the viewing of the graphic arts and of ICC
// profiles, else its first. A value naming a setup the file lacks counts as the others.
const LabValue& ChosenLab(const CxfObject& object, const QHash<QString, Setup>& setups)
{
    const auto graphicArts = [&](const LabValue& value) {
        const auto found = setups.constFind(value.SetupId);
        return found != setups.cend() && found->Illuminant.compare(QLatin1String("D50"), Qt::CaseInsensitive) == 0 &&
               found->Observer.startsWith(u'2');
    };
    const auto chosen = std::find_if(object.Labs.begin(), object.Labs.end(), graphicArts);
    return chosen != object.Labs.end() ? *chosen : object.Labs.front();
}

// The conditions a setup names, as CxF writes them: "D50", "2_Degree".
std::optional<ViewingConditions> ConditionsOf(const Setup& setup)
{
    const QString observer = setup.Observer.section(u'_', 0, 0);
    const std::optional<CieIlluminant> illuminant = IlluminantNamed(setup.Illuminant.toStdString());
    const std::optional<CieObserver> angle = ObserverNamed(observer.toStdString());
    if (!illuminant || !angle)
        return std::nullopt;
    return ViewingConditions{*illuminant, *angle};
}

// Every Object's spectrum on one grid: StartWL from the spectrum or its setup's
// WavelengthRange, the step from that range's Increment.
ScaleSpectra SpectraOf(const std::vector<CxfObject>& objects, const QHash<QString, Setup>& setups)
{
    ScaleSpectra spectra;
    for (const CxfObject& object : objects) {
        const SpectrumValue& spectrum = *object.Spectrum;
        const Setup setup = setups.value(spectrum.SetupId);
        const std::optional<int32_t> start = spectrum.StartWL ? spectrum.StartWL : setup.StartWL;
        if (!start || !setup.Increment)
            throw LibraryError(spectrum.Line + ": ReflectanceSpectrum without StartWL or its MeasurementSpec's Increment");
        std::vector<int32_t> wavelengths;
        for (size_t i = 0; i < spectrum.Values.size(); ++i)
            wavelengths.push_back(*start + *setup.Increment * int32_t(i));
        WavelengthGrid grid;
        try {
            grid = UniformGrid(wavelengths);
        } catch (const SpectrumError& error) {
            throw LibraryError(spectrum.Line + ": " + error.what());
        }
        if (spectra.Reflectance.Grid.Bands > 0 && grid != spectra.Reflectance.Grid)
            throw LibraryError(spectrum.Line + ": the spectra do not all sample the same wavelengths");
        spectra.Reflectance.Grid = grid;
        spectra.Reflectance.Factors.insert(spectra.Reflectance.Factors.end(), spectrum.Values.begin(), spectrum.Values.end());
        if (!spectra.Declared)
            spectra.Declared = ConditionsOf(setups.value(object.Labs.empty() ? QString() : ChosenLab(object, setups).SetupId));
    }
    try {
        MakeFactors(spectra.Reflectance, std::nullopt);
    } catch (const SpectrumError& error) {
        throw LibraryError(error.what());
    }
    return spectra;
}

}  // namespace

bool IsCxfText(std::string_view head)
{
    QXmlStreamReader xml = ReaderOf(head);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.namespaceUri() == CxfNamespace;
    return false;
}

ColourLibrary ReadCxf(std::string_view bytes)
{
    CxfDocument document = ParseCxf(bytes);
    ColourLibrary library;
    // Spectra give the colours when every Object has one; their own L*a*b* is kept for the check.
    const bool spectral = !document.Objects.empty() &&
                          std::all_of(document.Objects.begin(), document.Objects.end(),
                                      [](const CxfObject& object) { return object.Spectrum.has_value(); });
    if (spectral) {
        library.Spectral = SpectraOf(document.Objects, document.Setups);
        const bool allLab = std::none_of(document.Objects.begin(), document.Objects.end(),
                                         [](const CxfObject& object) { return object.Labs.empty(); });
        for (CxfObject& object : document.Objects) {
            const std::array<float, 3> lab = allLab ? ChosenLab(object, document.Setups).Lab : std::array<float, 3>{};
            if (allLab)
                library.Spectral.FileLab.push_back(lab);
            library.Colours.push_back({std::move(object.Name), LibraryColour::Model::Lab, lab});
        }
        return library;
    }
    library.Colours.reserve(document.Objects.size());
    for (CxfObject& object : document.Objects) {
        if (object.Labs.empty()) {
            ++library.Skipped;
            continue;
        }
        const LabValue& lab = ChosenLab(object, document.Setups);
        library.Colours.push_back({std::move(object.Name), LibraryColour::Model::Lab, lab.Lab});
    }
    return library;
}

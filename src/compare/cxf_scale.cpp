// CxF3 through Qt's XML stream reader. Each Object's colour values are gathered into a record
// first and one is chosen once the whole file, with its colour specifications, has been read:
// the specifications may come after the objects that name them.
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

// The light and the observer a ColorSpecification's tristimulus values were computed for.
struct Specification {
    QString Illuminant;
    QString Observer;
};

struct LabValue {
    QString Specification;  // the Id of its ColorSpecification
    std::array<float, 3> Lab{};
};

// One Object's colour values as the file gives them.
struct CxfObject {
    std::string Name;
    std::vector<LabValue> Labs;
};

struct CxfDocument {
    std::vector<CxfObject> Objects;
    QHash<QString, Specification> Specifications;  // by Id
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

CxfDocument ParseCxf(std::string_view bytes)
{
    QXmlStreamReader xml = ReaderOf(bytes);
    CxfDocument document;
    bool inObject = false;  // the last Object is being read
    std::optional<std::pair<QString, Specification>> specification;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // The attributes are copied out of the reader, so only where they are used.
            const auto attribute = [&xml](const char* name) { return xml.attributes().value(QLatin1String(name)).toString(); };
            if (IsCxfElement(xml, QLatin1String("Object"))) {
                const QString name = attribute("Name");
                document.Objects.push_back({(name.isEmpty() ? attribute("Id") : name).toStdString(), {}});
                inObject = true;
            } else if (inObject && IsCxfElement(xml, QLatin1String("ColorCIELab"))) {
                LabValue value{attribute("ColorSpecification"), ReadLab(xml)};
                document.Objects.back().Labs.push_back(std::move(value));
            } else if (!inObject && IsCxfElement(xml, QLatin1String("ColorSpecification"))) {
                specification.emplace(attribute("Id"), Specification{});
            } else if (specification && IsCxfElement(xml, QLatin1String("Illuminant"))) {
                specification->second.Illuminant = xml.readElementText().trimmed();
            } else if (specification && IsCxfElement(xml, QLatin1String("Observer"))) {
                specification->second.Observer = xml.readElementText().trimmed();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (IsCxfElement(xml, QLatin1String("Object"))) {
                inObject = false;
            } else if (specification && IsCxfElement(xml, QLatin1String("ColorSpecification"))) {
                document.Specifications.insert(specification->first, specification->second);
                specification.reset();
            }
        }
    }
    if (xml.hasError())
        throw LibraryError("XML error at " + LineText(xml) + ": " + xml.errorString().toStdString());
    return document;
}

// Library values are compared as the numbers they are, so an Object measured several ways gives
// one of them: the one for D50 and the 2° observer, the viewing of the graphic arts and of ICC
// profiles, else its first. A value naming a specification the file lacks counts as the others.
const LabValue& ChosenLab(const CxfObject& object, const QHash<QString, Specification>& specifications)
{
    const auto graphicArts = [&](const LabValue& value) {
        const auto found = specifications.constFind(value.Specification);
        return found != specifications.cend() && found->Illuminant.compare(QLatin1String("D50"), Qt::CaseInsensitive) == 0 &&
               found->Observer.startsWith(u'2');
    };
    const auto chosen = std::find_if(object.Labs.begin(), object.Labs.end(), graphicArts);
    return chosen != object.Labs.end() ? *chosen : object.Labs.front();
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
    library.Colours.reserve(document.Objects.size());
    for (CxfObject& object : document.Objects) {
        if (object.Labs.empty()) {
            ++library.Skipped;
            continue;
        }
        const LabValue& lab = ChosenLab(object, document.Specifications);
        library.Colours.push_back({std::move(object.Name), LibraryColour::Model::Lab, lab.Lab});
    }
    return library;
}

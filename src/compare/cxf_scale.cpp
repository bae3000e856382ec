// CxF3 as a colour library: the document read (by the plain XML reader where it can, else by
// Qt's), then one colour chosen for each Object once the whole file, with the light and observer
// each value names, has been read.
#include "cxf_scale.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <utility>

#include "cxf_document.h"

namespace {

// A document's setups by Id; most values name the same setup as the one before, so the last
// one found is kept at hand.
class SetupFinder {
public:
    explicit SetupFinder(const std::unordered_map<std::string, CxfDocument::Setup>& setups) : setups_(setups) {}

    const CxfDocument::Setup* operator()(const std::string& id)
    {
        if (!looked_ || id != lastId_) {
            const auto found = setups_.find(id);
            last_ = found != setups_.end() ? &found->second : nullptr;
            lastId_ = id;
            looked_ = true;
        }
        return last_;
    }

private:
    const std::unordered_map<std::string, CxfDocument::Setup>& setups_;
    bool looked_ = false;
    std::string lastId_;
    const CxfDocument::Setup* last_ = nullptr;
};

// Library values are compared as the numbers they are, so an Object measured several ways gives
// one of them: the one for D50 and the 2° observer, the viewing of the graphic arts and of ICC
// profiles, else its first. A value naming a setup the file lacks counts as the others.
const CxfDocument::LabValue& ChosenLab(std::span<const CxfDocument::LabValue> labs, SetupFinder& setupOf)
{
    if (labs.size() == 1)
        return labs.front();  // the choice whatever its setup: no need to look it up
    const auto graphicArts = [&setupOf](const CxfDocument::LabValue& value) {
        const CxfDocument::Setup* const setup = setupOf(value.SetupId);
        if (!setup)
            return false;
        const std::string& light = setup->Illuminant;  // "D50" in either letter case
        return light.size() == 3 && (light[0] == 'D' || light[0] == 'd') && light.compare(1, 2, "50") == 0 &&
               setup->Observer.starts_with('2');
    };
    const auto chosen = std::find_if(labs.begin(), labs.end(), graphicArts);
    return chosen != labs.end() ? *chosen : labs.front();
}

// The conditions a setup names, as CxF writes them: "D50", "2_Degree".
std::optional<ViewingConditions> ConditionsOf(const CxfDocument::Setup* setup)
{
    if (!setup)
        return std::nullopt;
    const std::optional<CieIlluminant> illuminant = IlluminantNamed(setup->Illuminant);
    const std::optional<CieObserver> angle = ObserverNamed(setup->Observer.substr(0, setup->Observer.find('_')));
    if (!illuminant || !angle)
        return std::nullopt;
    return ViewingConditions{*illuminant, *angle};
}

// Every Object's spectrum on one grid: StartWL from the spectrum or its setup's
// WavelengthRange, the step from that range's Increment.
ScaleSpectra SpectraOf(const CxfDocument& document, SetupFinder& setupOf)
{
    ScaleSpectra spectra;
    for (const CxfDocument::Object& object : document.Objects) {
        const CxfDocument::Spectrum& spectrum = document.Spectra[*object.FirstSpectrum];
        const CxfDocument::Setup* const setup = setupOf(spectrum.SetupId);
        const std::optional<int32_t> start = spectrum.StartWL ? spectrum.StartWL : setup ? setup->StartWL : std::nullopt;
        const std::optional<int32_t> increment = setup ? setup->Increment : std::nullopt;
        if (!start || !increment)
            throw LibraryError(spectrum.Line + ": ReflectanceSpectrum without StartWL or its MeasurementSpec's Increment");
        std::vector<int32_t> wavelengths;
        for (size_t i = 0; i < spectrum.Values.size(); ++i)
            wavelengths.push_back(*start + *increment * int32_t(i));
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
            spectra.Declared =
                object.LabCount == 0 ? std::nullopt : ConditionsOf(setupOf(ChosenLab(document.LabsOf(object), setupOf).SetupId));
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
    QXmlStreamReader xml(QByteArray::fromRawData(head.data(), qsizetype(head.size())));
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.namespaceUri() == QLatin1String(kCxfNamespace);
    return false;
}

ColourLibrary ReadCxf(std::string_view bytes)
{
    std::optional<CxfDocument> fast = ParseCxfFast(bytes);
    CxfDocument document = fast ? std::move(*fast) : ParseCxfWithQt(bytes);
    ColourLibrary library;
    SetupFinder setupOf(document.Setups);
    // Spectra give the colours when every Object has one; their own L*a*b* is kept for the check.
    const bool spectral = !document.Objects.empty() &&
                          std::all_of(document.Objects.begin(), document.Objects.end(),
                                      [](const CxfDocument::Object& object) { return object.FirstSpectrum.has_value(); });
    if (spectral) {
        library.Spectral = SpectraOf(document, setupOf);
        const bool allLab = std::none_of(document.Objects.begin(), document.Objects.end(),
                                         [](const CxfDocument::Object& object) { return object.LabCount == 0; });
        for (CxfDocument::Object& object : document.Objects) {
            const std::array<float, 3> lab = allLab ? ChosenLab(document.LabsOf(object), setupOf).Lab : std::array<float, 3>{};
            if (allLab)
                library.Spectral.FileLab.push_back(lab);
            library.Colours.push_back({std::move(object.Name), LibraryColour::Model::Lab, lab});
        }
        return library;
    }
    library.Colours.reserve(document.Objects.size());
    for (CxfDocument::Object& object : document.Objects) {
        if (object.LabCount == 0) {
            ++library.Skipped;
            continue;
        }
        const CxfDocument::LabValue& lab = ChosenLab(document.LabsOf(object), setupOf);
        LibraryColour& colour = library.Colours.emplace_back();
        colour.Name = std::move(object.Name);
        colour.Kind = LibraryColour::Model::Lab;
        colour.Values = lab.Lab;
    }
    return library;
}

// A CxF3 file's colour values as the file gives them, before any is chosen: each Object's L*a*b*
// and spectra and the setups (ColorSpecification elements) they name. Read by the plain XML
// reader where the file allows it, else by Qt's; both give the same document.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

inline constexpr std::string_view kCxfNamespace = "http://colorexchangeformat.com/CxF3-core";

struct CxfDocument {
    // The light and the observer a ColorSpecification's tristimulus values were computed for,
    // and the wavelengths its measurements sample.
    struct Setup {
        std::string Illuminant;
        std::string Observer;
        std::optional<int32_t> StartWL;
        std::optional<int32_t> Increment;

        friend bool operator==(const Setup&, const Setup&) = default;
    };

    // A ReflectanceSpectrum: its values, and its StartWL where the element gives it.
    struct Spectrum {
        std::string SetupId;  // the Id of its ColorSpecification
        std::optional<int32_t> StartWL;
        std::vector<float> Values;
        std::string Line;

        friend bool operator==(const Spectrum&, const Spectrum&) = default;
    };

    struct LabValue {
        std::string SetupId;  // the Id of its ColorSpecification
        std::array<float, 3> Lab{};

        friend bool operator==(const LabValue&, const LabValue&) = default;
    };

    struct Object {
        std::string Name;  // UTF-8
        size_t FirstLab = 0;  // its L*a*b* values in Labs
        size_t LabCount = 0;
        std::optional<size_t> FirstSpectrum{};  // in Spectra

        friend bool operator==(const Object&, const Object&) = default;
    };

    std::span<const LabValue> LabsOf(const Object& object) const { return {Labs.data() + object.FirstLab, object.LabCount}; }

    std::vector<Object> Objects;
    std::vector<LabValue> Labs;  // every Object's, in file order
    std::vector<Spectrum> Spectra;  // each Object's first, in file order; apart, so that an Object stays small
    std::unordered_map<std::string, Setup> Setups;  // by Id

    friend bool operator==(const CxfDocument&, const CxfDocument&) = default;
};

// The document through Qt's XML stream reader; a file that is not well-formed XML, or whose
// values are not numbers, is refused with a LibraryError that says where.
CxfDocument ParseCxfWithQt(std::string_view bytes);

// The same document through the plain XML reader, or none where the file steps outside what that
// reader reads or holds an error: Qt then reads it and names the error.
std::optional<CxfDocument> ParseCxfFast(std::string_view bytes);

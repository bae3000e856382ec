// The plain XML reader as the CxF3 walk uses it. Objects are mostly written alike: the walk
// teaches the reader how it took an Object's colour values from that Object's attribute values
// and texts, and the Objects after it written the same way are then read by the first one's
// pattern, giving what walking their tags would give.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "cxf_document.h"
#include "plain_xml_reader.h"

class PlainCxfReader : public PlainXmlReader {
public:
    explicit PlainCxfReader(std::string_view bytes) : PlainXmlReader(bytes, kCxfNamespace) {}
    bool IsCxf(std::string_view name) const { return InKnownNamespace() && Name() == name; }
    static void ThrowAnyError() {}

    // The walk's steps while an Object is learnt, each at its start element: the Object, its
    // ColorCIELab, and each of L, A and B (0, 1, 2) once its text is read. Any other value the
    // walk takes from the Object (a spectrum, an Object within) makes it no pattern.
    void LearnObject();
    void LearnLab();
    void LearnComponent(size_t component);
    void CannotLearn() { learning_.reset(); }
    // At the Object's end: it becomes the pattern, if it was learnt whole.
    void LearntObject();

    // Between two Objects: the next one read by the pattern and appended to the document, if it
    // is written as the pattern.
    bool ReadObjectByShape(CxfDocument& document);

private:
    // How the walk took an Object's values from those of its pattern, by their numbers.
    struct Recipe {
        struct Lab {
            std::optional<uint32_t> Setup;
            std::vector<std::pair<size_t, uint32_t>> Components;  // L, A or B and its text, as read
        };
        std::optional<uint32_t> Name;
        std::optional<uint32_t> Id;
        std::vector<Lab> Labs;

        void Append(std::span<const std::string_view> values, CxfDocument& document) const;
    };

    std::optional<Recipe> learning_;
    std::optional<ElementShape> shape_;
    Recipe recipe_;  // how Objects read by shape_ give their values
};

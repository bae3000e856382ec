#include "cxf_plain_reader.h"

#include <string>
#include <utility>

#include "number_text.h"

void PlainCxfReader::LearnObject()
{
    learning_.reset();
    if (LearnElementShape())
        learning_ = Recipe{ShapeValueOfAttribute("Name"), ShapeValueOfAttribute("Id"), {}};
}

void PlainCxfReader::LearnLab()
{
    if (learning_)
        learning_->Labs.push_back({ShapeValueOfAttribute("ColorSpecification"), {}});
}

void PlainCxfReader::LearnComponent(size_t component)
{
    const std::optional<uint32_t> text = ShapeValueOfText();
    if (learning_ && text)
        learning_->Labs.back().Components.emplace_back(component, *text);
    else
        learning_.reset();
}

void PlainCxfReader::LearntObject()
{
    std::optional<ElementShape> shape = LearntShape();
    if (shape && learning_) {
        shape_ = std::move(shape);
        recipe_ = std::move(*learning_);
    }
    learning_.reset();
}

bool PlainCxfReader::ReadObjectByShape(CxfDocument& document)
{
    if (!shape_)
        return false;
    const std::vector<std::string_view>* const values = ReadElementByShape(*shape_);
    if (!values)
        return false;
    recipe_.Append(*values, document);
    return true;
}

// What the walk does with an Object's values: its name, else its Id; each ColorCIELab's setup,
// and its L, A and B, the last of each, as numbers. A text that is no number is left to Qt's
// reading, which says where.
void PlainCxfReader::Recipe::Append(std::span<const std::string_view> values, CxfDocument& document) const
{
    const auto value = [&values](std::optional<uint32_t> number) { return number ? values[*number] : std::string_view(); };
    const std::string_view name = value(Name);
    CxfDocument::Object& object = document.Objects.emplace_back(CxfDocument::Object{std::string(name.empty() ? value(Id) : name), document.Labs.size()});
    for (const Lab& lab : Labs) {
        CxfDocument::LabValue& labValue = document.Labs.emplace_back(CxfDocument::LabValue{std::string(value(lab.Setup))});
        for (const auto& [component, text] : lab.Components) {
            std::optional<float> number = ShortPlainNumber(values[text]);
            if (!number)
                number = ReadPlainNumberText(Trimmed(values[text]));
            if (!number)
                throw NotPlain{};
            labValue.Lab[component] = *number;
        }
        ++object.LabCount;
    }
}

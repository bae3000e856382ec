/*
 * Maps the three parts of a ColourShift, one helper each, to Russian comparative words and joins
 * those that apply in the fixed order lightness, chroma, hue. A helper answers None with an empty
 * string, and that is the signal by which ColouristWords leaves the part out.
 */
#include "colourist_words.h"

#include <QStringList>

namespace {

QString LightnessWord(LightnessShift shift)
{
    switch (shift) {
    case LightnessShift::Lighter: return QStringLiteral("светлее");
    case LightnessShift::Darker: return QStringLiteral("темнее");
    case LightnessShift::None: break;
    }
    return {};
}

QString ChromaWord(ChromaShift shift)
{
    switch (shift) {
    case ChromaShift::MoreSaturated: return QStringLiteral("насыщеннее");
    case ChromaShift::LessSaturated: return QStringLiteral("тусклее");
    case ChromaShift::None: break;
    }
    return {};
}

QString HueWord(HueShift shift)
{
    switch (shift) {
    case HueShift::Redder: return QStringLiteral("краснее");
    case HueShift::Yellower: return QStringLiteral("желтее");
    case HueShift::Greener: return QStringLiteral("зеленее");
    case HueShift::Bluer: return QStringLiteral("синее");
    case HueShift::None: break;
    }
    return {};
}

}  // namespace

QString ColouristWords(const ColourShift& shift)
{
    QStringList words;
    for (const QString& word : {LightnessWord(shift.Lightness), ChromaWord(shift.Chroma), HueWord(shift.Hue)})
        if (!word.isEmpty())
            words.append(word);
    // Darker with no chroma shift and Redder leaves two words in the list and gives "темнее,
    // краснее".
    return words.isEmpty() ? QStringLiteral("разница незаметна") : words.join(QStringLiteral(", "));
}

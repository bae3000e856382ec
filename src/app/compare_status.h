// The line under the compare button: what the last compare found and where its page went.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "difference_formulas.h"

struct ComparedReference {
    std::string name;  // bytes from the scale file, shown as UTF-8 as the page declares them
    float deltaE = 0;
};

struct CompareSummary {
    std::optional<ComparedReference> closest;  // empty when the scale has no references
    std::optional<ComparedReference> second;   // empty with fewer than two references
    QString pagePath;                           // full path of the written page
    bool pageOpened = false;                    // whether a viewer took the page
    int32_t skipped = 0;                        // library entries with no colour to compare
    DifferenceChoice difference = {};           // the formula, and the tolerance the closest is judged by
    QString closestShift = {};                  // the colourist's words for the closest
    QString conditions{};                       // "D50/2°" when the scale was given by spectra
};

// Three lines: the closest references with their differences in the page's number format (by
// the formula named, when it is not the default); which way the sample is off from the closest,
// with the verdict when a tolerance is set; the page's path, said so that the user opens it when
// no viewer took it. Without a reference, the middle line goes; a last line when the scale
// skipped entries.
QString CompareStatusText(const CompareSummary& summary, std::string_view decimalSeparator);

// What the line says after a compare that ended in the error box.
QString CompareFailedStatusText();

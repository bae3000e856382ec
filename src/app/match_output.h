// The closest references as text for people and programs: TSV, CSV (RFC 4180) or JSON. Numbers
// always with a decimal point, whatever the locale; names as the scale file's bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compare.h"

enum class OutputFormat { Tsv, Csv, Json };

// The format of that name ("tsv", "csv", "json"), none for any other text.
std::optional<OutputFormat> OutputFormatNamed(std::string_view name);

// What a list may add to the plain one.
struct OutputColumns {
    bool Components = false;      // dL, dC, dH after the difference
    DifferenceChoice Difference;  // with a tolerance, a last column: pass
    bool NamesFormula = false;    // JSON names the formula
};

// One header line, then one line per reference: rank (1 for the closest), name, L*, a*, b* and
// the difference, all four with two decimals, then the columns asked for. A batch puts the
// sample's name first on each line. JSON gives one object: the scale's reference count, the
// formula when asked, the conditions when spectra were compared, the page's path when there is
// one, and the closest references, per sample in a batch; its L*, a*, b* are the stored floats
// exactly. A batch's differences under other lights follow the difference, one column each
// ("deltaE A"), in JSON as "deltaE_under": {"A": ...}.
std::string FormatSingle(OutputFormat format, const SampleMatches& sample, int32_t referenceCount,
                         const std::string& pagePath, const OutputColumns& columns = {},
                         std::optional<ViewingConditions> conditions = std::nullopt);
std::string FormatBatch(OutputFormat format, const BatchResult& batch, const OutputColumns& columns = {});

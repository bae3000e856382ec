// The comparison page in HTML: a header with the sample, the lines of html.inc from the current
// folder, one row block per reference framing the closest two, and the footer.
#pragma once

#include <QString>
#include <vector>

#include "Unitpatches.h"
#include "report_lines.h"

// Writes the page for a compared table, in the table's order. The rows show `sample`'s colour;
// the header shows headerSample's L*a*b*, or none when it is null. Rows of rank 0 are framed
// thick, rows of rank 1 thin. Raises FileError when html.inc cannot be read ("Cannot open file
// html.inc") or the page cannot be written ("Cannot create file <fileName>"); an earlier page
// then stays as it was. A formula other than the default is named in the header row, and with a
// tolerance the rows within it are marked.
void WriteHtmlPage(const QString& fileName, const FPatch& sample, const FPatch* headerSample, PatchTable& table,
                   const DifferenceChoice& difference = {});

// The same page with the rows of the `framed` patches framed, thick the first, thin the second,
// where the ranks would put them: it reads no rank, so the ranks may be found while it is written.
void WriteHtmlPage(const QString& fileName, const FPatch& sample, const FPatch* headerSample, PatchTable& table,
                   const std::vector<const FPatch*>& framed, const DifferenceChoice& difference = {});

// The three parts of the page; the header takes in html.inc.
void AppendHtmlHeader(ReportLines& lines, const FPatch* headerSample, const DifferenceChoice& difference = {});
void AppendHtmlInclude(ReportLines& lines);
void AppendHtmlFooter(ReportLines& lines);

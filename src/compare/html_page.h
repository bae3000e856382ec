// The comparison page in HTML: a header with the sample, the lines of an include file (html.inc
// in the current folder), one row block per reference framing the closest two, and the footer.
#pragma once

#include <QString>
#include <vector>

#include "Unitpatches.h"
#include "report_lines.h"

// The include file every page takes in, where it exists.
inline const QString IncludeFileName = QStringLiteral("html.inc");

// Writes the page for a compared table, in the table's order. The rows show `sample`'s colour;
// the header shows headerSample's L*a*b*, or none when it is null. Rows of rank 0 are framed
// thick, rows of rank 1 thin. Raises FileError when the include file cannot be read ("Cannot
// open file html.inc") or the page cannot be written ("Cannot create file <fileName>", with the
// system's reason once writing began); an earlier page then stays as it was. A formula other than
// the default is named in the header row, and with a tolerance the rows within it are marked.
void WriteHtmlPage(const QString& fileName, const QString& includePath, const FPatch& sample,
                   const FPatch* headerSample, PatchTable& table, const DifferenceChoice& difference = {});

// The three parts of the page; the header takes in the include file.
void AppendHtmlHeader(ReportLines& lines, const QString& includePath, const FPatch* headerSample,
                      const DifferenceChoice& difference = {});
void AppendHtmlInclude(ReportLines& lines, const QString& includePath);
void AppendHtmlFooter(ReportLines& lines);

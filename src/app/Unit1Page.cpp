// The window's page members: the page writer, with the sample of the window's sample table in
// the header.
#include "Unit1.h"
#include "html_page.h"

void TForm1::WriteReport(QString fileName, FPatch& sample, PatchTable& table)
{
    WriteHtmlPage(fileName, IncludeFileName, sample, HeaderSample(), table);
}

void TForm1::WriteReportHeader(ReportLines& lines)
{
    AppendHtmlHeader(lines, IncludeFileName, HeaderSample());
}

void TForm1::AppendInclude(ReportLines& lines)
{
    AppendHtmlInclude(lines, IncludeFileName);
}

void TForm1::WriteReportFooter(ReportLines& lines)
{
    AppendHtmlFooter(lines);
}

const FPatch* TForm1::HeaderSample() const
{
    return FSampleTable->Count() > 0 ? &FSampleTable->Patch(0) : nullptr;
}

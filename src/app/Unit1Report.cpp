// Placeholder bodies until the page writer lands.
#include "Unit1.h"
#include "report_lines.h"

void TForm1::WriteReport(QString, FPatch&, PatchTable&) {}
void TForm1::WriteReportHeader(ReportLines&) {}
void TForm1::AppendInclude(ReportLines&) {}
void TForm1::WriteReportFooter(ReportLines&) {}

// Placeholder bodies until the scale reader lands.
#include "Unit1.h"

void TForm1::LoadScale(PatchTable& table, QString) { table.Clear(); }
void TForm1::CBScaleEnter(QObject*) {}
void TForm1::CBScaleChange(QObject*) {}

// Placeholder body until the compare command lands.
#include "Unit1.h"

void TForm1::Button2Click(QObject*) {}

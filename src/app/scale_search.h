// Where the scale files lie and how the scale list finds them.
#pragma once

#include <QString>
#include <QStringList>

// The bare names of the ordinary files in the folder Data of the current working directory whose
// names match scale_*.txt, *.ase, *.cxf, *.icc, *.icm or *.gpl in any letter case. Folders and
// hidden files are skipped; the names come in the order the file system yields them, unsorted. A
// name that is not UTF-8 keeps its bytes as FileNameText gives them, so that ScalePath of it
// names exactly that file.
QStringList FindScaleFiles();

// The relative path of a scale file, "Data/" followed by its name exactly as given.
QString ScalePath(const QString& name);

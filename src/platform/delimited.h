#pragma once
#include <QString>
#include <QStringList>

// Delimited text as the old string list splits it with ';' and '"': characters with codes
// 1 to 32 separate like ';' does, a quoted field may hold them (a doubled quote stands for
// one; without a closing quote the field is the rest less its last character), characters
// above 127 belong to a field, and a ';' at the very end adds an empty field.
QStringList SplitDelimitedText(QStringView line);

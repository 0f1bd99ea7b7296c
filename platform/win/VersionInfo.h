#pragma once
// Version resources. A Linux program file carries none; what stands for it is a text
// file beside the program file, named after it with ".version" added
// ("Misafira.version" beside "Misafira"), holding "Name=Value" lines such as
// "FileVersion=1.0.0.0". The running program's own file without such a file answers
// its application version for "FileVersion" and "ProductVersion".
#include <QString>

// The string value AName of the file's version resource; "" when there is none.
QString FileVersionValue(const QString &AFileName, const QString &AName);

// The version value AName carried in an ELF program file as a section of its own, named
// "." + AName, whose contents are the text (up to the first NUL byte). "" when the file
// is no ELF64 file, cannot be read or has no such section.
QString ElfVersionValue(const QString &AFileName, const QString &AName);

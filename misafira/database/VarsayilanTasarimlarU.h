#pragma once
// The default report designs of a build placed in the program folder (the set-up program
// does it for run.sh, misafira_dbsetup --tasarimlar).
//
// Every file of the build's design folder goes to <program folder>/DefDesign/ under its
// name:
//   - a design missing there is placed;
//   - one the set-up placed earlier and nobody changed since (the fingerprint kept at its
//     placing is that of the file) is replaced by the build's when that differs;
//   - one that was changed there (or that no placing of the set-up put there and that
//     differs from the build's) stays as it is, and the build's is placed beside it in
//     DefDesign/Yeni/ under the same name, from where the hotel takes it over
//     ("Ayarlar" of the print button) or compares it with its own.
// The fingerprints (SHA-256 of the files placed) are kept in DefDesign/Tasarimlar.ini;
// every file is written whole or not at all.
#include <QString>
#include <QStringList>

namespace VarsayilanTasarimlar {

// The names placed for the first time, replaced, and kept (each with the build's one in
// Yeni/).
struct TSonuc {
  QStringList Yerlestirilen, Yenilenen, Korunan;
};

// Places the files of AKaynak (the build's design folder) in AProgramKlasoru/DefDesign/.
// A file that cannot be written raises Exception with the file's name and the reason.
TSonuc Yerlestir(const QString &AKaynak, const QString &AProgramKlasoru);

// The folder under the program folder's design folder that holds the build's newer
// designs beside the ones the hotel changed.
inline constexpr const char *YeniKlasoru = "Yeni";

} // namespace VarsayilanTasarimlar

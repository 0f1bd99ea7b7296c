/*
 * Looks up a named version text of a file in two independent ways. FileVersionValue reads
 * "name=value" lines from a side file, or asks Qt for the version when the file is the running
 * program. ElfVersionValue reads the text from a section of a 64-bit little-endian ELF file that
 * bears the value's name. Both answer an empty string when the value is missing or cannot be read.
 */
#include "platform/win/VersionInfo.h"

#include "platform/rtl/CodePage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstring>
#include <elf.h>

QString FileVersionValue(const QString &AFileName, const QString &AName) {
  const QFileInfo Info(AFileName);
  if (!Info.isFile())
    return QString();
  const QString Side = Info.absoluteFilePath() + QStringLiteral(".version");
  // A side file settles the answer: when it lacks the name or cannot be read, the application's
  // own version is not tried.
  if (QFileInfo::exists(Side)) {
    QString Text;
    try {
      Text = ReadTextFile(Side);
    } catch (...) {
      return QString();
    }
    for (const QString &Line : Text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
      // Only the first "=" divides the line, so "Comments = a=b" gives "a=b"; a line that starts
      // with "=" has no name and is passed over.
      const int Eq = Line.indexOf(QLatin1Char('='));
      if (Eq > 0 && Line.left(Eq).trimmed().compare(AName, Qt::CaseInsensitive) == 0)
        return Line.mid(Eq + 1).trimmed();
    }
    return QString();
  }
  // Canonical paths make a symbolic link to the program count as the program. Qt needs the
  // application object to know that path.
  if (QCoreApplication::instance() &&
      Info.canonicalFilePath() == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath() &&
      (AName.compare(QLatin1String("FileVersion"), Qt::CaseInsensitive) == 0 ||
       AName.compare(QLatin1String("ProductVersion"), Qt::CaseInsensitive) == 0))
    return QCoreApplication::applicationVersion().trimmed();
  return QString();
}

namespace {

// Reads ASize bytes at AOffset; false when the file is shorter.
bool ReadAt(QFile &AFile, quint64 AOffset, void *ABuffer, qint64 ASize) {
  return AFile.seek(static_cast<qint64>(AOffset)) && AFile.read(static_cast<char *>(ABuffer), ASize) == ASize;
}

} // namespace

QString ElfVersionValue(const QString &AFileName, const QString &AName) {
  QFile F(AFileName);
  if (!F.open(QIODevice::ReadOnly))
    return QString();
  Elf64_Ehdr H;
  // The fields are used without swapping bytes and the section table is stepped by the size of
  // Elf64_Shdr, so other layouts are refused. The index of the name table must lie within the
  // section table.
  if (!ReadAt(F, 0, &H, sizeof H) || std::memcmp(H.e_ident, ELFMAG, SELFMAG) != 0 ||
      H.e_ident[EI_CLASS] != ELFCLASS64 || H.e_ident[EI_DATA] != ELFDATA2LSB ||
      H.e_shentsize != sizeof(Elf64_Shdr) || H.e_shstrndx == SHN_UNDEF || H.e_shstrndx >= H.e_shnum)
    return QString();
  const quint64 FileSize = static_cast<quint64>(F.size());
  // A section lying (partly) outside the file, or an absurd one, is not read.
  auto Inside = [FileSize](quint64 AOffset, quint64 ASize) {
    // The first test keeps the subtraction from wrapping, and no sum is formed that could
    // overflow. In a file of 1000 bytes, offset 900 with size 200 fails, as 200 exceeds 100. The
    // last limit is 16 MiB, which bounds the buffers below.
    return AOffset <= FileSize && ASize <= FileSize - AOffset && ASize <= (1u << 24);
  };
  Elf64_Shdr Names;
  if (!ReadAt(F, H.e_shoff + quint64(H.e_shstrndx) * sizeof(Elf64_Shdr), &Names, sizeof Names) ||
      !Inside(Names.sh_offset, Names.sh_size))
    return QString();
  QByteArray Table(static_cast<qsizetype>(Names.sh_size), '\0');
  if (!ReadAt(F, Names.sh_offset, Table.data(), Table.size()))
    return QString();
  // "FileVersion" looks for the section ".FileVersion"; unlike in FileVersionValue, case matters.
  const QByteArray Wanted = '.' + AName.toUtf8();
  for (quint16 I = 0; I < H.e_shnum; ++I) {
    Elf64_Shdr S;
    if (!ReadAt(F, H.e_shoff + quint64(I) * sizeof(Elf64_Shdr), &S, sizeof S))
      return QString();
    // sh_name is an offset into Table, and a SHT_NOBITS section has no bytes in the file.
    if (S.sh_name >= static_cast<quint64>(Table.size()) || S.sh_type == SHT_NOBITS)
      continue;
    const char *Name = Table.constData() + S.sh_name;
    const qsizetype MaxLen = Table.size() - static_cast<qsizetype>(S.sh_name);
    // A name without a NUL before the table's end is skipped first, as the comparison would read
    // past the table.
    if (qstrnlen(Name, MaxLen) == static_cast<size_t>(MaxLen) || Wanted != Name)
      continue;
    if (!Inside(S.sh_offset, S.sh_size))
      return QString();
    QByteArray Data(static_cast<qsizetype>(S.sh_size), '\0');
    if (!ReadAt(F, S.sh_offset, Data.data(), Data.size()))
      return QString();
    // The text ends at the first NUL, or with the section when there is none.
    const qsizetype Nul = Data.indexOf('\0');
    return QString::fromUtf8(Nul < 0 ? Data : Data.left(Nul)).trimmed();
  }
  return QString();
}

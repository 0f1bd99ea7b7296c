// Folders of the settings tree. Every getter answers with a trailing "/"; the folders
// of the program's own tree are created (with their parents) when missing, and a
// failure to create one is left to the caller's later file operation.
#include "dklib/core/general/DkGenelU.h"

#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>

namespace {

QString Created(const QString &AFolder) {
  if (!QDir(AFolder).exists())
    QDir().mkpath(AFolder);
  return AFolder;
}

// The folder above the program folder, with a trailing "/" ("/" for the root).
QString ParentOfProgramFolder() {
  QString Folder = ProgramFolder();
  while (Folder.size() > 1 && Folder.endsWith('/'))
    Folder.chop(1);
  const int Slash = Folder.lastIndexOf('/');
  return Slash < 0 ? QStringLiteral("/") : Folder.left(Slash + 1);
}

// The user name as one folder name: a name cannot lead out of the settings tree.
QString UserFolder(const QString &AUser) {
  QString R = AUser;
  for (QChar &C : R)
    if (C == QLatin1Char('/') || C == QLatin1Char('\\') || C.unicode() < 0x20)
      C = QLatin1Char('_');
  if (R == QStringLiteral(".") || R == QStringLiteral(".."))
    R = QStringLiteral("_");
  return R;
}

} // namespace

QString TDkGenelCmp::ProgramDizini() const { return ProgramFolder(); }

QString TDkGenelCmp::DataDizini() const { return Created(ProgramFolder() + "Settings/"); }

QString TDkGenelCmp::IniDizini() const {
  if (LoginUserName.isEmpty())
    return Created(DataDizini() + "Ini/");
  return Created(DataDizini() + "Ini/" + UserFolder(LoginUserName) + "/");
}

QString TDkGenelCmp::FormAyarDizini() const { return Created(IniDizini() + "FormSetting/"); }

QString TDkGenelCmp::KisayolDizini() const { return Created(IniDizini() + "ShortCuts/"); }

QString TDkGenelCmp::RaporIniDizini() const { return Created(IniDizini() + "Report/"); }

QString TDkGenelCmp::GridDizini() const { return Created(IniDizini() + "Grid/"); }

QString TDkGenelCmp::TempDizini() const {
  const QString User = LoginUserName.isEmpty() ? QStringLiteral("ADMIN") : UserFolder(LoginUserName);
  return Created(ProgramFolder() + "TEMP/" + User + "/");
}

QString TDkGenelCmp::TempFileDizini() const { return Created(TempDizini() + "FileTemp/"); }

QString TDkGenelCmp::RaporDizini() const { return ProgramFolder() + "Reports/"; }

QString TDkGenelCmp::DefDizaynDizini() const { return ProgramFolder() + "DefDesign/"; }

QString TDkGenelCmp::CommonDataDizini() const { return ParentOfProgramFolder() + "CommonData/"; }

QString TDkGenelCmp::UtilsDizini() const { return ParentOfProgramFolder() + "Utils/"; }

QString TDkGenelCmp::WindowsTempDizini() const { return GetTempDir(); }

// The e-document folders are made on every call.
QString TDkZenvaraGenelCmp::EFaturaPDFDizini() const { return Created(TempDizini() + "EFatura_PDF/"); }

QString TDkZenvaraGenelCmp::EFaturaXMLDizini() const { return Created(TempDizini() + "EFatura_Gelen/"); }

QString TDkZenvaraGenelCmp::EIrsaliyePDFDizini() const { return Created(TempDizini() + "EIrsaliye_PDF/"); }

QString TDkZenvaraGenelCmp::EIrsaliyeXMLDizini() const { return Created(TempDizini() + "EIrsaliye_Gelen/"); }

QString TDkZenvaraGenelCmp::EAdisyonPDFDizini() const { return Created(TempDizini() + "EAdisyon_PDF/"); }

QString TDkZenvaraGenelCmp::EAdisyonXMLDizini() const { return Created(TempDizini() + "EAdisyon_Gelen/"); }

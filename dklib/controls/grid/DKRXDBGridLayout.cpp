// The grid's layout operations: the names of its files in the user's grid folder, saving
// and loading its layout, the design copy, the fingerprinted layout and the custom Enter
// order (the files themselves: DkGridFileU).
#include "dklib/controls/grid/DKRXDBGridU.h"

#include "dklib/controls/grid/DkGridFileU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/SysUtils.h"

QString TDKRXDBGrid::GetIniFileNameUser() const {
  return DkGridFile::LayoutFileName(FDkGenel1, *this, FDK_IniEkParam, QString(), QStringLiteral(".ini"));
}

QString TDKRXDBGrid::GetIniFileNameOrj() const {
  return DkGridFile::LayoutFileName(FDkGenel1, *this, FDK_IniEkParam, QString(), QStringLiteral("_o.ini"));
}

QString TDKRXDBGrid::GetIniFileNameMD5() const {
  return DkGridFile::LayoutFileName(FDkGenel1, *this, FDK_IniEkParam, GetColumnsMD5() + QLatin1Char('_'),
                                    QStringLiteral(".ini"));
}

QString TDKRXDBGrid::GetTabOrderFileName() const {
  return DkGridFile::LayoutFileName(FDkGenel1, *this, FDK_IniEkParam, QString(), QStringLiteral("_TabOrder.ini"));
}

QString TDKRXDBGrid::GetColumnsMD5() const { return DkGridFile::ColumnsMD5(*this); }

void TDKRXDBGrid::Save(const QString &FileName) { DkGridFile::Save(*this, FileName); }

void TDKRXDBGrid::Load(const QString &FileName) {
  DkGridFile::Load(*this, FileName.isEmpty() ? GetIniFileNameUser() : FileName, &FUserColVisible);
}

void TDKRXDBGrid::LoadMD5() {
  const QString Name = GetIniFileNameMD5();
  if (!Name.isEmpty())
    Load(ChangeFileExt(Name, QStringLiteral(".agr")));
  if (OnCustomize)
    OnCustomize(this);
}

void TDKRXDBGrid::RaporGridSakla2() {
  Save(GetIniFileNameOrj());
  Load(GetIniFileNameUser());
  if (OnCustomize)
    OnCustomize(this);
}

void TDKRXDBGrid::LoadCustomTabOrder() { FTabOrderOn = DkGridFile::LoadTabOrder(GetTabOrderFileName(), FTabOrderList); }

void TDKRXDBGrid::SetDK_IniEkParam(const QString &AValue) {
  if (AValue == FDK_IniEkParam)
    return;
  // Before the form is prepared there are no files yet: setting DkGenel1 reads them.
  if (!FDkGenel1) {
    FDK_IniEkParam = AValue;
    return;
  }
  // The design layout of the old suffix puts the columns back first.
  Load(GetIniFileNameOrj());
  FDK_IniEkParam = AValue;
  RaporGridSakla2();
}
